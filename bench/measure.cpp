// The timing runner of bench/run.sh.
//
//   measure run -- PROGRAM ARGS...
//     runs PROGRAM with stdout and stderr on /dev/null and reports it;
//   measure copy INPUT SIZE1 [SIZE2 ...] -- OUT1 [OUT2 ...]
//     the baseline of plain copying: reads INPUT whole, then writes SIZEk
//     bytes to OUTk (INPUT's bytes, repeated), and reports itself.
//
// The report is one line: wall=<s> user=<s> sys=<s> maxrss_kb=<n> status=<n>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBlock = 1 << 20;

[[noreturn]] void Fail(const char* path, const char* what, int error) {
  std::fprintf(stderr, "measure: %s: %s: %s\n", path, what, std::strerror(error));
  std::exit(1);
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

int Report(double wall, const rusage& usage, int status) {
  std::printf("wall=%.6f user=%.6f sys=%.6f maxrss_kb=%ld status=%d\n", wall,
              Seconds(usage.ru_utime), Seconds(usage.ru_stime), usage.ru_maxrss, status);
  if (std::fflush(stdout) != 0) Fail("stdout", "cannot write", errno);
  return 0;
}

// In the child after fork: hands errno to the parent through the pipe.
[[noreturn]] void ChildFailed(int pipe_fd) {
  const int error = errno;
  (void)!write(pipe_fd, &error, sizeof error);
  _exit(127);
}

// argv: PROGRAM ARGS..., null-terminated. The pipe closes on a successful
// exec, so a read that gets an errno means the program never started.
int Run(char** argv) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) Fail("pipe", "cannot create", errno);
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) Fail(argv[0], "cannot fork", errno);
  if (pid == 0) {
    close(pipe_fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(null, STDERR_FILENO) < 0) {
      ChildFailed(pipe_fds[1]);
    }
    execvp(argv[0], argv);
    ChildFailed(pipe_fds[1]);
  }
  close(pipe_fds[1]);
  int child_error = 0;
  const ssize_t got = read(pipe_fds[0], &child_error, sizeof child_error);
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) Fail(argv[0], "cannot wait", errno);
  const double wall = Now() - start;
  if (got == sizeof child_error) Fail(argv[0], "cannot run", child_error);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return Report(wall, usage, code);
}

struct Bytes {
  std::unique_ptr<char[]> data;
  std::size_t size;
};

Bytes ReadAll(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) Fail(path, "cannot open", errno);
  struct stat st {};
  if (fstat(fd, &st) != 0) Fail(path, "cannot read", errno);
  Bytes in{std::make_unique_for_overwrite<char[]>(st.st_size),
           static_cast<std::size_t>(st.st_size)};
  for (std::size_t got = 0; got < in.size;) {
    const ssize_t n = read(fd, in.data.get() + got, std::min(kBlock, in.size - got));
    if (n < 0) Fail(path, "cannot read", errno);
    if (n == 0) Fail(path, "cannot read", EIO);  // shrank while being read
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  return in;
}

void WriteRepeated(const char* path, const Bytes& in, std::uint64_t size) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail(path, "cannot create", errno);
  std::size_t from = 0;  // where in the input the next block starts
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t block = std::min({kBlock, in.size - from, static_cast<std::size_t>(left)});
    const ssize_t n = write(fd, in.data.get() + from, block);
    if (n <= 0) Fail(path, "cannot write", n < 0 ? errno : ENOSPC);
    from = (from + static_cast<std::size_t>(n)) % in.size;
    left -= static_cast<std::uint64_t>(n);
  }
  if (close(fd) != 0) Fail(path, "cannot write", errno);
}

std::uint64_t ParseSize(const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long n = std::strtoull(text, &end, 10);
  if (*text < '0' || *text > '9' || *end != '\0' || errno != 0) {
    std::fprintf(stderr, "measure: size \"%s\" is not a byte count\n", text);
    std::exit(1);
  }
  return n;
}

// args: INPUT SIZE1 ... -- OUT1 ...
int Copy(int argc, char** args) {
  const double start = Now();
  char** separator =
      std::find_if(args, args + argc, [](const char* a) { return std::strcmp(a, "--") == 0; });
  const long sizes = separator - args - 1;
  if (sizes < 1 || args + argc - separator - 1 != sizes) {
    std::fprintf(stderr, "measure: copy wants as many sizes as outputs\n");
    return 1;
  }
  std::vector<std::uint64_t> size;
  for (long k = 0; k < sizes; ++k) size.push_back(ParseSize(args[1 + k]));
  const Bytes in = ReadAll(args[0]);
  for (long k = 0; k < sizes; ++k) {
    if (size[k] > 0 && in.size == 0) Fail(args[0], "cannot repeat", ENODATA);
    WriteRepeated(separator[1 + k], in, size[k]);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return Report(Now() - start, usage, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && std::strcmp(argv[1], "run") == 0 && std::strcmp(argv[2], "--") == 0) {
    return Run(argv + 3);
  }
  if (argc > 5 && std::strcmp(argv[1], "copy") == 0) return Copy(argc - 2, argv + 2);
  std::fprintf(stderr,
               "usage: measure run -- PROGRAM ARGS...\n"
               "       measure copy INPUT SIZE1 [SIZE2 ...] -- OUT1 [OUT2 ...]\n");
  return 1;
}
