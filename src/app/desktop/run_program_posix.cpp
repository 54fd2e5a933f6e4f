/*
 * Starts a program through posix_spawnp with its standard output on a pipe, reads that pipe to end
 * of file, then reaps the child and reports its exit status. The pipe is close-on-exec, so the
 * child only gets the write end through dup2.
 */
#include "app/desktop/run_program.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace hakgeup {
namespace {

std::string read_all(int fd) {
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return output;
    }
  }
}

int wait_for(pid_t pid) {
  int status = 0;
  // waitpid is retried when a signal interrupts it; any other error throws.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  return status;
}

}  // namespace

ProgramResult run_program(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Nothing else of the service reaches the program, whatever a library left
  // open without close-on-exec: a dialog left running must never hold the
  // service's port or a client's connection.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawn_error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before reading, or read would never see end of file.
  close(pipe_fds[1]);
  if (spawn_error != 0) {
    close(pipe_fds[0]);
    throw std::runtime_error(argv[0] +
                             " 프로그램을 실행할 수 없습니다: " + std::strerror(spawn_error));
  }
  // Reading everything before waiting keeps a child that fills the pipe buffer from blocking
  // forever.
  std::string output = read_all(pipe_fds[0]);
  close(pipe_fds[0]);

  const int status = wait_for(pid);
  if (WIFSIGNALED(status)) {
    throw std::runtime_error(argv[0] + " 프로그램이 신호 " + std::to_string(WTERMSIG(status)) +
                             "을(를) 받고 끝났습니다.");
  }
  // WEXITSTATUS is used only after signal deaths have been turned into exceptions.
  return {WEXITSTATUS(status), std::move(output)};
}

}  // namespace hakgeup
