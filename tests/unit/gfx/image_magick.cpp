/*
 * Runs the convert program through the shell and turns what it prints into pixels that tests can
 * compare. Arguments are quoted into one command line; RunConvert looks only at the exit status,
 * while ReadWithImageMagick reads a PAM picture from a pipe and checks it before copying. On
 * Windows all three functions report that nothing is available.
 */
#include "image_magick.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bmptest {
#ifndef _WIN32
namespace {

constexpr const char* kConvert = "/usr/bin/convert";

// Single quotes stop the shell from expanding anything; a quote inside closes the string, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string CommandLine(const std::vector<std::string>& args) {
  std::string cmd = kConvert;
  for (const std::string& a : args) cmd += " " + Quoted(a);
  return cmd;
}

}  // namespace
#endif

#ifdef _WIN32
bool HaveImageMagick() { return false; }
bool RunConvert(const std::vector<std::string>&) { return false; }
std::optional<RgbaImage> ReadWithImageMagick(const std::string&) { return std::nullopt; }
#else

bool HaveImageMagick() {
  // The program is started once and the answer kept for the whole run.
  static const bool have = std::system((std::string(kConvert) + " -version >/dev/null 2>&1").c_str()) == 0;
  return have;
}

bool RunConvert(const std::vector<std::string>& args) {
  return std::system((CommandLine(args) + " 2>/dev/null").c_str()) == 0;
}

std::optional<RgbaImage> ReadWithImageMagick(const std::string& path) {
  const std::string cmd =
      CommandLine({path, "-alpha", "on", "-type", "TrueColorAlpha", "-depth", "8", "pam:-"}) + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  // A failing exit status discards even output that looks complete.
  if (pclose(pipe) != 0) return std::nullopt;

  // A PAM header: "P7", then KEY VALUE lines up to ENDHDR.
  const std::size_t end = out.find("ENDHDR\n");
  if (out.rfind("P7\n", 0) != 0 || end == std::string::npos) return std::nullopt;
  std::istringstream header(out.substr(3, end - 3));
  RgbaImage image;
  int depth = 0;
  for (std::string key; header >> key;) {
    if (key == "WIDTH")
      header >> image.width;
    else if (key == "HEIGHT")
      header >> image.height;
    else if (key == "DEPTH")
      header >> depth;
    else
      header >> key;  // MAXVAL, TUPLTYPE
  }
  const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 4;
  // The pixels start right after the seven characters of "ENDHDR" and its newline.
  const std::size_t at = end + 7;
  if (depth != 4 || out.size() < at + size) return std::nullopt;
  image.rgba.assign(out.begin() + static_cast<std::ptrdiff_t>(at),
                    out.begin() + static_cast<std::ptrdiff_t>(at + size));
  return image;
}

#endif

}  // namespace bmptest
