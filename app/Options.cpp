/*
 * Turns the command line into an Options value, or into one error line, for both the desktop and
 * the headless program. ParseOptions hands argv to the internal parse, which walks it once: a
 * chain of comparisons picks the option, and two lambdas fetch and check its value by moving the
 * loop's own index on. Rules that tie two options together are checked after the walk, so options
 * may come in any order. UsageText is kept by hand apart from that chain, so a new option has to
 * be added to both.
 */
#include "app/Options.h"

#include <charconv>

#include "app/Bot.h"
#include "app/Replay.h"
#include "engine/text/OneLine.h"
#include "engine/text/ParseWhole.h"

namespace app {

namespace {

// "WxH", each side 64 to 8192 points, portrait or landscape.
bool parseSize(const std::string& s, int& w, int& h) {
  // Both numbers must use up their whole side of the first 'x': "540x960" gives 540 and 960, while
  // "540x960x2" fails because the second parse stops before the end, and "540x" fails on an empty
  // side. w and h may already be overwritten when this returns false.
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  const char* b = s.data();
  const auto a = std::from_chars(b, b + x, w);
  const auto c = std::from_chars(b + x + 1, b + s.size(), h);
  return a.ec == std::errc() && a.ptr == b + x && c.ec == std::errc() && c.ptr == b + s.size() && w >= 64 &&
         h >= 64 && w <= 8192 && h <= 8192;
}

// Declared ahead because ParseOptions, outside the unnamed namespace, calls it before its body
// appears.
std::optional<Options> parse(int argc, char** argv, bool desktop, std::string& error);

}  // namespace

std::string UsageText(bool desktop) {
  std::string u = desktop ? "usage: dockhop [options]\n" : "usage: dockhop-headless [options]\n";
  u +=
      "  --scene FILE        scene data (default data/scenes/MainGame.json; \"demo\" for the engine demo)\n"
      "  --data-dir DIR      where the save and the analytics log live\n"
      "  --seed S            seed of the random source (default 1, or the replay's)\n"
      "  --frames N          stop after N frames\n"
      "  --levels N          stop after N levels have ended (won or lost)\n"
      "  --until-level N     stop once the stored level reaches N (--levels still bounds the attempts)\n"
      "  --balance-log FILE  write a JSON line per level played: result, times, coins, what is owned\n"
      "  --max-frames N      with --levels: give up (status 3) when a level takes more than N frames\n"
      "                      (default 216000, an hour of game time)\n"
      "  --bot NAME          perfect[:shop] | random | idle | human[:MS] (a person's timing, noise MS ms, default 100)\n"
      "  --replay FILE       play input from a replay file\n"
      "  --record FILE       write the input to a replay file\n"
      "  --dump-state FILE   write the state snapshot (JSON) at the end\n"
      "  --dump-state-at N   write it at frame N instead, and go on\n"
      "  --size WxH          the screen the UI is laid out on (default 540x960)\n"
      "  --report json       print a one-line summary at the end\n";
  if (desktop)
    u +=
        "  --screenshot FILE.png --at-frame N   render offscreen, write a PNG at frame N and exit\n"
        "  --headless          run without a window, like dockhop-headless\n"
        "  --fps               print frames shown per second and the slowest frame each second\n"
        "  --msaa N            multisample the 3D pass N times (default 4; none on software GL)\n";
  u +=
      "  --help              this text\n"
      "  --version           the version\n";
  return u;
}

// The messages built in parse quote arguments as typed, so the escaping happens here, on the way
// out. On success error is left as the caller passed it.
std::optional<Options> ParseOptions(int argc, char** argv, bool desktop, std::string& error) {
  std::optional<Options> o = parse(argc, argv, desktop, error);
  if (!o) error = eng::oneLine(error);
  return o;
}

namespace {

// An option given twice keeps its last value, and the first bad argument ends the walk with
// nullopt.
std::optional<Options> parse(int argc, char** argv, bool desktop, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i past the value, so the loop goes on with the next option: in "--frames 600 --fps" i
    // is 1 at the option, 2 after the call and 3 on the next turn. Whatever follows is taken, even
    // a word that begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    // Generic because the targets differ in type: the seed is uint64_t, the frame and level counts
    // are long. A missing value keeps the message that value() set.
    auto number = [&](auto& out) {
      std::string v;
      if (!value(v)) return false;
      if (!eng::parseWhole(v, out)) {
        error = "option " + a + " needs a whole number >= 0, not \"" + v + "\"";
        return false;
      }
      return true;
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still gives an error.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) {
        // An empty folder would quietly mean the default one, and its save.
        error = "option --data-dir needs a folder, not \"\"";
        return std::nullopt;
      }
    } else if (a == "--replay") {
      if (!value(o.replay)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.record)) return std::nullopt;
    } else if (a == "--dump-state") {
      if (!value(o.dumpState)) return std::nullopt;
    } else if (a == "--dump-state-at") {
      if (!number(o.dumpStateAt)) return std::nullopt;
    } else if (a == "--size") {
      std::string v;
      if (!value(v)) return std::nullopt;
      if (!parseSize(v, o.width, o.height)) {
        error = "option --size takes WxH, 64 to 8192 each (540x960), not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--report") {
      if (!value(o.report)) return std::nullopt;
      if (o.report != "json") {
        error = "option --report takes \"json\", not \"" + o.report + "\"";
        return std::nullopt;
      }
    } else if (a == "--bot") {
      if (!value(o.bot)) return std::nullopt;
      if (!IsBotName(o.bot)) {
        error = "option --bot takes perfect[:shop], random, idle or human[:MS] (MS up to 1000), not \"" + o.bot + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!number(o.seed)) return std::nullopt;
      // Tells an explicit "--seed 1" from the default, which is also 1.
      o.seedGiven = true;
    } else if (a == "--frames") {
      if (!number(o.frames)) return std::nullopt;
    } else if (a == "--levels") {
      if (!number(o.levels)) return std::nullopt;
    } else if (a == "--until-level") {
      if (!number(o.untilLevel)) return std::nullopt;
    } else if (a == "--balance-log") {
      if (!value(o.balanceLog)) return std::nullopt;
    } else if (a == "--max-frames") {
      if (!number(o.maxFrames)) return std::nullopt;
      // With 0, a run that counts levels would hit the limit on its first frame.
      if (o.maxFrames == 0) {
        error = "option --max-frames needs a whole number >= 1, not \"0\"";
        return std::nullopt;
      }
    } else if (desktop && a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (desktop && a == "--at-frame") {
      if (!number(o.atFrame)) return std::nullopt;
    } else if (desktop && a == "--headless") {
      o.headless = true;
    } else if (desktop && a == "--fps") {
      o.fps = true;
    } else if (desktop && a == "--msaa") {
      // Read as a long so that the limit of 16 is tested before the value is narrowed to int.
      long n;
      if (!number(n)) return std::nullopt;
      if (n > 16) {
        error = "option --msaa takes 0 to 16 samples";
        return std::nullopt;
      }
      o.msaa = int(n);
    } else {
      // The headless program lands here for the desktop options too, as their conditions require
      // desktop.
      error = "unknown option " + a + " (see --help)";
      return std::nullopt;
    }
  }
  if (!o.screenshot.empty() && o.atFrame < 0) {
    error = "option --screenshot needs --at-frame N";
    return std::nullopt;
  }
  if (o.dumpStateAt >= 0 && o.dumpState.empty()) {
    error = "option --dump-state-at needs --dump-state FILE";
    return std::nullopt;
  }
  // A recording that cannot be written is refused now, not lost after the play.
  if (!o.record.empty()) {
    // Comes last because it touches the disk: a command line refused above never opens the file.
    std::string why;
    if (!CanWriteReplay(o.record, why)) {
      error = eng::oneLine("option --record: " + why);
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace

}  // namespace app
