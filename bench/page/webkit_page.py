"""The page in a WebKitGTK view, in a window the size of the desktop program's,
driven over standard input: each line is a JavaScript expression as a JSON
text, evaluated in the page (a promise is awaited) and answered by one line of
JSON on standard output: {"value": ...} or {"error": "..."}. The first answer,
{"value": "loaded"}, says that the page has loaded. Runs on the display in
DISPLAY; ends at the end of its input.

Usage: webkit_page.py URL [never|always|on-demand]
The second argument is the view's hardware-acceleration policy; by default
never, as the desktop program's window paints.
"""

import json
import sys
import threading

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

WIDTH, HEIGHT = 1270, 800


def answer(reply):
    print(json.dumps(reply, ensure_ascii=False), flush=True)


POLICIES = {
    "never": WebKit2.HardwareAccelerationPolicy.NEVER,
    "always": WebKit2.HardwareAccelerationPolicy.ALWAYS,
    "on-demand": WebKit2.HardwareAccelerationPolicy.ON_DEMAND,
}


def main(url, policy="never"):
    window = Gtk.Window()
    window.set_default_size(WIDTH, HEIGHT)
    window.set_decorated(False)
    settings = WebKit2.Settings()
    settings.set_hardware_acceleration_policy(POLICIES[policy])
    view = WebKit2.WebView.new_with_settings(settings)
    window.add(view)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()

    def evaluate(expression):
        body = f"return JSON.stringify(await ({expression}) ?? null);"

        def done(source, result):
            try:
                value = source.call_async_javascript_function_finish(result)
                answer({"value": json.loads(value.to_string())})
            except GLib.Error as error:
                answer({"error": error.message})
            next_line()

        view.call_async_javascript_function(body, -1, None, None, None, None, done)

    def take(line):
        if line.strip():
            evaluate(json.loads(line))
        else:
            Gtk.main_quit()
        return GLib.SOURCE_REMOVE

    def next_line():
        # Standard input is read beside the main loop, which must keep running.
        threading.Thread(target=lambda: GLib.idle_add(take, sys.stdin.readline()), daemon=True).start()

    def loaded(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            view.disconnect(handler)
            answer({"value": "loaded"})
            next_line()

    handler = view.connect("load-changed", loaded)
    view.load_uri(url)
    Gtk.main()


if __name__ == "__main__":
    main(*sys.argv[1:3])
