// Runs work on the thread of the GTK event loop and waits for it, so that the
// request threads of the service can act on the window.
#pragma once

#include <glib.h>

#include <exception>
#include <future>
#include <memory>
#include <type_traits>

namespace hakgeup {

// Calls `work` on the thread that runs the default main context and returns
// its result, or throws what it threw. Called on that thread itself, it calls
// `work` at once. Until the event loop runs, the caller waits for it.
template <typename Work>
std::invoke_result_t<Work&> run_on_main_thread(Work&& work) {
  using Result = std::invoke_result_t<Work&>;
  if (g_main_context_is_owner(g_main_context_default())) return work();

  // Shared with the idle callback, which may still be inside set_value when
  // the waiting caller goes on.
  struct Call {
    Work& work;
    std::promise<Result> done;
  };
  auto* call = new std::shared_ptr<Call>(new Call{work, {}});
  std::shared_ptr<Call> own = *call;
  std::future<Result> result = own->done.get_future();
  // An idle source is always queued for the loop's thread; g_main_context_invoke
  // would run the work on this thread while the loop has not started yet.
  g_idle_add(
      [](gpointer data) -> gboolean {
        std::unique_ptr<std::shared_ptr<Call>> call(static_cast<std::shared_ptr<Call>*>(data));
        std::promise<Result>& done = (*call)->done;
        try {
          if constexpr (std::is_void_v<Result>) {
            (*call)->work();
            done.set_value();
          } else {
            done.set_value((*call)->work());
          }
        } catch (...) {
          done.set_exception(std::current_exception());
        }
        return G_SOURCE_REMOVE;
      },
      call);
  return result.get();
}

}  // namespace hakgeup
