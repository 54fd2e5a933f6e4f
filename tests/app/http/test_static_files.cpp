/*
 * Checks that find_static_file resolves a relative name to the canonical path of a file inside the
 * static folder, and that content_type_for maps an extension to a media type. The scratch folder
 * holds a secret file beside the static tree, a symlink to it inside, and a sibling named with the
 * folder's name as prefix, so each escape has a target.
 */
#include "app/http/static_files.hpp"

#include <gtest/gtest.h>

#include "support/scratch_folder.hpp"

namespace hakgeup {
namespace {

TEST(FindStaticFile, FindsFilesInsideTheFolderOnly) {
  testing::ScratchFolder scratch;
  const auto folder = scratch.path() / "static";
  std::filesystem::create_directories(folder / "js");
  testing::write_text(folder / "index.html", "<html>");
  testing::write_text(folder / "js" / "app.js", "1");
  testing::write_text(scratch.path() / "secret.txt", "secret");
  std::filesystem::create_symlink(scratch.path() / "secret.txt", folder / "link.txt");
  // A plain string-prefix test of the resolved path would let "../staticx" through.
  testing::write_text(scratch.path() / "staticx", "sibling with the folder's name as prefix");

  // Expected values are canonical paths, so ".." and links inside are resolved before the
  // containment check.
  EXPECT_EQ(find_static_file(folder, "index.html"),
            std::filesystem::canonical(folder / "index.html"));
  EXPECT_EQ(find_static_file(folder, "js/../js/app.js"),
            std::filesystem::canonical(folder / "js/app.js"));
  // Parent steps, a link leading out, absolute paths, folders, empty and missing names all give
  // nullopt.
  for (const char* outside : {"../secret.txt", "js/../../secret.txt", "link.txt", "/etc/passwd",
                              "../staticx", "", "js", "js/", ".", "missing.html"}) {
    EXPECT_EQ(find_static_file(folder, outside), std::nullopt) << outside;
  }
}

TEST(ContentTypeFor, NamesTheTypeOfTheExtension) {
  EXPECT_EQ(content_type_for("index.html"), "text/html; charset=utf-8");
  // The extension matches in any case. An unknown or absent one gives application/octet-stream.
  EXPECT_EQ(content_type_for("js/app.JS"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("css/app.css"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("icon.svg"), "image/svg+xml");
  EXPECT_EQ(content_type_for("README"), "application/octet-stream");
}

}  // namespace
}  // namespace hakgeup
