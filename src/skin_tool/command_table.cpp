// Every command of miniview-skin, in the order --help lists them. A new command
// is a file of its own with its run function, declared and listed here.
#include <span>
#include <string>
#include <string_view>

#include "command.h"

namespace skin_tool {

// Declared here and outside the unnamed namespace, so that they link to definitions in other
// source files. The signature must stay that of Command::run.
int RunNew(std::span<const std::string> args);
int RunImport(std::span<const std::string> args);
int RunLayout(std::span<const std::string> args);
int RunCheck(std::span<const std::string> args);
int RunRender(std::span<const std::string> args);
int RunWatch(std::span<const std::string> args);

namespace {

// A build without libpng and libwebp (./run.sh installs neither) says so in
// --help instead of listing what it cannot do.
#if MINIVIEW_SKIN_RENDER
constexpr std::string_view kRenderSummary =
    "write what the window shows: OUT.png (one frame) or OUT.webp (an animation)";
#else
// An undefined MINIVIEW_SKIN_RENDER counts as 0 in #if and selects this branch. The hint has to be
// a string literal, since it is joined to its neighbours at compile time. The command stays in the
// table either way; only its summary changes.
constexpr std::string_view kRenderSummary =
    "not in this build: it was built without libpng and libwebp, so it writes no PNG or WebP (to have "
    "it, " MINIVIEW_IMAGE_LIBS_HINT ")";
#endif
#if MINIVIEW_SKIN_RENDER
// A macro and not a constexpr string_view, because only literals can be joined inside the import
// summary below.
#define MINIVIEW_IMPORT_KINDS "PNG, WebP, BMP, and JPEG or GIF where the build has libjpeg-turbo or giflib"
#else
#define MINIVIEW_IMPORT_KINDS "BMP only in this build, which has no libpng or libwebp: " MINIVIEW_IMAGE_LIBS_HINT
#endif

// Fields follow the order of Command: name, synopsis, summary, run. The string_views point at
// literals, which live as long as the program. A long synopsis carries its own line breaks and the
// indent of its further lines, so code that prints it gets several lines from one field.
constexpr Command kCommands[] = {
    {"new", "new DIR [--from SET]",
     "make DIR a new skin from an installed sample set (or a set folder's path), with the program beside it, ready "
     "to edit and run",
     RunNew},
    {"import",
     "import DIR [--skin FILE] [--screen FILE] [--scene FILE] [--sprite FILE] [--alpha-threshold N]\n"
     "         [--accept-short] [--pages P1 P2 ... [--pages-down] [--fit]] [--viewport X,Y|keep]\n"
     "         [--screen-fill R,G,B] [--mode MODE] [--step N] [--arrows AXES]",
     "make pictures from a paint program (" MINIVIEW_IMPORT_KINDS "; transparent where the skin is cut away) into the "
     "program's files in DIR, the viewport placed where the skin leaves its screen area transparent and --pages "
     "laid out as page mode's scene, then check it; a picture may hold at most 268435456 pixels (16384 x 16384), "
     "and a BMP whose pixel data is cut short is written (its missing rows black) only with --accept-short",
     RunImport},
    {"layout",
     "layout DIR [--skin-at X,Y] [--viewport X,Y] [--mode hloop|vloop|steer|pages|fixed|N] [--step N]\n"
     "         [--arrows both|left-right|up-down|none]",
     "say in words what the program does with the set in DIR (where the skin and the viewport sit, the scroll "
     "mode, the step, the arrow keys), or change those lines of teste.def by name, then check it",
     RunLayout},
    {"check", "check DIR", "report everything the program would find wrong with the skin in DIR", RunCheck},
    {"render", "render DIR -o OUT [--frames N] [--keys TIMELINE]", kRenderSummary, RunRender},
    {"watch", "watch DIR", "show the skin in DIR and reload it whenever one of its files changes", RunWatch},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const Command> Commands() { return kCommands; }

}  // namespace skin_tool
