// Put into the page by the page benchmark (Chromium or WebKitGTK): it does what
// a teacher does — with the same events the page gets from a mouse and a
// keyboard — and times each action from its event until the frame that shows
// its outcome has been painted.
//
// When a frame is painted: a change made while a frame is being rendered (in
// an animation frame callback) is on that frame; one made in any other task is
// on the next. The page's animation frame callbacks are wrapped to tell which
// case holds. A message posted in the rendering of a frame runs once the frame
// has been rendered and painted. No animation frames are asked for otherwise:
// a frame that shows nothing new still costs some engines a full composite.
//
// The probe reads only what any version of the page shows: the class cards,
// their headcounts, the undo count, the roster table and the busy mark.

(() => {
  const animation_frame = window.requestAnimationFrame.bind(window);
  let rendering = false;
  const rendered = new MessageChannel();
  rendered.port1.onmessage = () => (rendering = false);
  window.requestAnimationFrame = (callback) =>
    animation_frame((time) => {
      if (!rendering) rendered.port2.postMessage(null);
      rendering = true;
      callback(time);
    });

  // Resolves with the time at which the frame that shows the page as it is now has been painted.
  function painted() {
    return new Promise((resolve) => {
      const after_paint = () => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(null);
      };
      if (rendering) after_paint();
      else animation_frame(after_paint);
    });
  }

  const long_tasks = [];
  const long_task_support = PerformanceObserver.supportedEntryTypes?.includes("longtask") ?? false;
  if (long_task_support) {
    new PerformanceObserver((list) => long_tasks.push(...list.getEntries())).observe({ type: "longtask", buffered: true });
  }
  performance.setResourceTimingBufferSize(100000);

  // Resolves with the time at which the frame showing `shown()` was painted.
  function painted_when(shown) {
    return new Promise((resolve, reject) => {
      const check = () => {
        if (!shown()) return;
        observer.disconnect();
        clearTimeout(timeout);
        resolve(painted());
      };
      const observer = new MutationObserver(check);
      observer.observe(document.body, { subtree: true, childList: true, characterData: true, attributeFilter: ["hidden"] });
      const timeout = setTimeout(() => {
        observer.disconnect();
        reject(new Error(`the page did not show the outcome within 60 s: ${shown}`));
      }, 60000);
      check();
    });
  }

  const idle = () =>
    new Promise((resolve) => {
      const poll = () => (document.getElementById("content").hasAttribute("aria-busy") ? setTimeout(poll, 5) : resolve());
      poll();
    });

  // The time the service took for the newest request to `path` sent after `since`.
  function request_ms(path, since) {
    const entries = performance
      .getEntriesByType("resource")
      .filter((entry) => entry.name.endsWith(path) && entry.startTime >= since);
    const entry = entries.at(-1);
    return entry ? entry.responseEnd - entry.startTime : null;
  }

  // How long the page's own drawing of results took between two times (its
  // measure "result-render"), null when it drew none.
  function render_ms(since, until) {
    const entries = performance.getEntriesByName("result-render").filter((entry) => entry.startTime >= since && entry.startTime <= until);
    return entries.length ? entries.reduce((total, entry) => total + entry.duration, 0) : null;
  }

  // Runs the action (which dispatches its event) and times it until the
  // outcome is painted and the page is idle again.
  async function timed(path, act, shown) {
    await idle();
    const start = performance.now();
    const outcome = painted_when(shown);
    act();
    const painted = await outcome;
    await idle();
    return { ms: painted - start, request_ms: path && request_ms(path, start), render_ms: render_ms(start, painted), start, end: painted };
  }

  const card = (index) => document.querySelector(`.class-card[data-class="${index}"]`);
  const headcount = (index) => Number(card(index)?.querySelector(".class-stats dd")?.textContent);
  const undo_count = () => document.getElementById("undo-count")?.textContent ?? "";
  // The views are made by the page once its modules have run.
  const visible = (id) => document.getElementById(id)?.hidden === false;

  function show_view(name) {
    document.getElementById(`tab-${name}`).click();
  }

  function drag_event(type, target, data_transfer) {
    target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data_transfer }));
  }

  globalThis.hakgeup_bench = {
    long_task_support,

    async ready() {
      await painted_when(() => ["roster", "groups", "result"].some((name) => visible(`view-${name}`)));
      await idle();
    },

    async load_roster(count) {
      show_view("roster");
      return timed(
        "/api/load_excel",
        () => document.querySelector(".file-box [data-action=load-roster]").click(),
        () =>
          visible("view-roster") &&
          document.getElementById("nav-count-roster").textContent === String(count) &&
          document.querySelector("#roster-summary b")?.textContent === String(count) &&
          document.querySelector("#roster-rows tr td") !== null,
      );
    },

    async search(text, found) {
      show_view("roster");
      const input = document.getElementById("roster-search");
      return timed(
        null,
        () => {
          input.value = text;
          input.dispatchEvent(new Event("input", { bubbles: true }));
        },
        () => (document.getElementById("roster-found").textContent === (text ? `${found}명 찾음` : "")),
      );
    },

    async assign(classes, students) {
      show_view("result");
      return timed(
        "/api/assign",
        () => {
          document.getElementById("num-classes").value = String(classes);
          document.getElementById("assign-form").requestSubmit();
        },
        () => {
          const cards = document.querySelectorAll(".class-card");
          if (cards.length !== classes) return false;
          let placed = 0;
          for (let index = 0; index < classes; index++) placed += headcount(index);
          return placed === students && undo_count() === "";
        },
      );
    },

    // Drags the first student of class `from` onto class `to` (both counted from 0).
    async move(from, to) {
      show_view("result");
      await idle();
      const row = card(from).querySelector("li[data-name]");
      const target = card(to).querySelector(".class-stats");
      const [from_count, to_count, steps] = [headcount(from), headcount(to), Number(undo_count() || 0)];
      return timed(
        "/api/move_student",
        () => {
          const data_transfer = new DataTransfer();
          drag_event("dragstart", row, data_transfer);
          drag_event("dragenter", target, data_transfer);
          drag_event("dragover", target, data_transfer);
          drag_event("drop", target, data_transfer);
          drag_event("dragend", row, data_transfer);
        },
        () => headcount(from) === from_count - 1 && headcount(to) === to_count + 1 && undo_count() === String(steps + 1),
      );
    },

    // Presses Ctrl+Z; `changed` names the two classes the undone move touched.
    async undo([from, to]) {
      show_view("result");
      await idle();
      const [from_count, to_count, steps] = [headcount(from), headcount(to), Number(undo_count())];
      return timed(
        "/api/undo",
        () => document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "z", code: "KeyZ", ctrlKey: true, bubbles: true })),
        () =>
          headcount(from) === from_count + 1 &&
          headcount(to) === to_count - 1 &&
          undo_count() === (steps > 1 ? String(steps - 1) : ""),
      );
    },

    // Moves class `index` one place back with its arrow button.
    async reorder(index) {
      show_view("result");
      await idle();
      const first = card(index).querySelector("li[data-name]").dataset.name;
      const steps = Number(undo_count() || 0);
      return timed(
        "/api/reorder_classes",
        () => card(index).querySelector('[data-shift="1"]').click(),
        () => card(index + 1)?.querySelector("li[data-name]")?.dataset.name === first && undo_count() === String(steps + 1),
      );
    },

    // The long tasks that began between two times: how many, and the longest.
    long_tasks_between(start, end) {
      const within = long_tasks.filter((task) => task.startTime >= start && task.startTime <= end);
      return { count: within.length, longest_ms: Math.max(0, ...within.map((task) => task.duration)) };
    },
  };
})();
