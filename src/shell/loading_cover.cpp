#include "shell/loading_cover.hpp"

#include <initializer_list>

namespace hakgeup {
namespace {

// The page's background, text and muted colours, and its font.
constexpr const char* COVER_STYLE = R"(
.loading-cover {
  background-color: #fbf8f4;
  font-family: "Noto Sans CJK KR", "Malgun Gothic", sans-serif;
}
.loading-cover-title {
  color: #3a2e28;
  font-size: 20px;
  font-weight: bold;
}
.loading-cover-note {
  color: #85766c;
  font-size: 14px;
}
)";

GtkWidget* styled_label(const char* text, const char* style_class) {
  GtkWidget* label = gtk_label_new(text);
  gtk_style_context_add_class(gtk_widget_get_style_context(label), style_class);
  return label;
}

void add_style(GtkWidget* widget, GtkCssProvider* provider) {
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

GtkWidget* loading_cover_new() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, COVER_STYLE, -1, nullptr);

  GtkWidget* lines = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_halign(lines, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(lines, GTK_ALIGN_CENTER);
  GtkWidget* title = styled_label("학급편성 프로그램", "loading-cover-title");
  GtkWidget* note = styled_label("화면을 여는 중입니다…", "loading-cover-note");
  gtk_container_add(GTK_CONTAINER(lines), title);
  gtk_container_add(GTK_CONTAINER(lines), note);

  // An event box paints its background and takes the pointer, so the page
  // underneath neither shows nor gets clicks before it is ready.
  GtkWidget* cover = gtk_event_box_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(cover), "loading-cover");
  gtk_container_add(GTK_CONTAINER(cover), lines);
  for (GtkWidget* widget : {cover, title, note}) add_style(widget, provider);
  g_object_unref(provider);
  return cover;
}

}  // namespace hakgeup
