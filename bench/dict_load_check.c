/*
 * A second DICT load client, written apart from bench/server_load.cc to
 * check its figures: one blocking thread for each connection, each
 * sending "DEFINE * word" and reading the answer up to its 250 or 552
 * before the next, every read acknowledged at once (TCP_QUICKACK). Prints
 * one JSON object: the rate, latency percentiles, errors, the client's own
 * CPU time (getrusage) and, given --pid, the server's (/proc/PID/stat,
 * its waited-for children included) for each request.
 *
 *   dict_load_check --port P --words FILE [--connections N] [--seconds S]
 *                   [--pid PID] [--sessions]
 *
 * --sessions: each thread makes a connection for each lookup instead, as
 * the dict command does (connect, banner, CLIENT, DEFINE, QUIT, timed to
 * the 221), a check on the first client's connection-per-lookup phase.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum {
  READ_BYTES = 64 * 1024,
  MAX_ANSWER = 4 * 1024 * 1024,
  MAX_CONNECTIONS = 1024,
  MAX_WORD = 512,
  STAT_USER = 14, /* fields of /proc/PID/stat, counted from 1 */
  STAT_CHILDREN_SYSTEM = 17,
  SETTLE_POLLS = 150, /* a forking server's children reaped within 3 s */
  SETTLE_STEADY = 10,
  SETTLE_POLL_NS = 20 * 1000 * 1000,
  MAX_LATENCIES = 1 << 22,
};

static char **words;
static size_t word_count;
static double stop_at;
static uint16_t port;
static atomic_ulong answered, failed;
static uint32_t *latencies; /* microseconds, shared by every thread */
static atomic_ulong latency_count;
/* Every connection open and greeted before the time starts, as the first
 * client does: a forking server's forks are not part of the rate. */
static pthread_barrier_t opened, started;

static double now_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static int send_all(int fd, const char *bytes, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, bytes, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    bytes += n;
    size -= (size_t)n;
  }
  return 0;
}

/* A line's status code, or 0 when it does not begin with three digits and a space. */
static int status_of(const char *line, size_t size) {
  if (size < 4 || line[3] != ' ') return 0;
  for (int i = 0; i < 3; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
  }
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

struct reader {
  int fd;
  char *data;
  size_t size, used, start; /* bytes held, and where the next line begins */
};

/* The next CRLF line into *line (without its CRLF); -1 when the connection ends. */
static long next_line(struct reader *r, const char **line) {
  for (;;) {
    for (size_t i = r->start; i + 1 < r->used; ++i) {
      if (r->data[i] == '\r' && r->data[i + 1] == '\n') {
        *line = r->data + r->start;
        long length = (long)(i - r->start);
        r->start = i + 2;
        return length;
      }
    }
    if (r->start > 0) {
      memmove(r->data, r->data + r->start, r->used - r->start);
      r->used -= r->start;
      r->start = 0;
    }
    if (r->size - r->used < READ_BYTES) {
      if (r->size >= MAX_ANSWER) return -1;
      r->size *= 2;
      r->data = realloc(r->data, r->size);
      if (!r->data) return -1;
    }
    ssize_t got = recv(r->fd, r->data + r->used, r->size - r->used, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return -1;
    /* Kept on after every read: acknowledging only the reads that leave an
     * answer unfinished, when the client gets to them, made dictd (which
     * writes an answer in pieces without TCP_NODELAY) wait twice as long. */
    int on = 1;
    setsockopt(r->fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
    r->used += (size_t)got;
  }
}

/* Reads one DEFINE answer: 0 when it ends in 250 or 552. */
static int read_answer(struct reader *r) {
  int in_text = 0;
  for (;;) {
    const char *line;
    long length = next_line(r, &line);
    if (length < 0) return -1;
    if (in_text) {
      in_text = !(length == 1 && line[0] == '.');
      continue;
    }
    int code = status_of(line, (size_t)length);
    if (code == 250 || code == 552) return 0;
    if (code == 151) in_text = 1;
    else if (code != 150) return -1;
  }
}

static void *client(void *arg) {
  size_t at = (size_t)(uintptr_t)arg;
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in address = {.sin_family = AF_INET, .sin_port = htons(port)};
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (fd < 0 || connect(fd, (struct sockaddr *)&address, sizeof address) != 0) {
    atomic_fetch_add(&failed, 1);
    if (fd >= 0) close(fd);
    pthread_barrier_wait(&opened);
    pthread_barrier_wait(&started);
    return NULL;
  }
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  struct reader r = {.fd = fd, .data = malloc(2 * READ_BYTES), .size = 2 * READ_BYTES};
  const char *line;
  long length = next_line(&r, &line);
  pthread_barrier_wait(&opened);
  pthread_barrier_wait(&started);
  if (length < 0 || status_of(line, (size_t)length) != 220) {
    atomic_fetch_add(&failed, 1);
    close(fd);
    free(r.data);
    return NULL;
  }
  char command[MAX_WORD + 16];
  while (now_seconds() < stop_at) {
    const char *word = words[at++ % word_count];
    int n = snprintf(command, sizeof command, "DEFINE * \"%s\"\r\n", word);
    if (n < 0 || (size_t)n >= sizeof command) continue;
    double sent = now_seconds();
    if (send_all(fd, command, (size_t)n) != 0 || read_answer(&r) != 0) {
      atomic_fetch_add(&failed, 1);
      break;
    }
    atomic_fetch_add(&answered, 1);
    unsigned long slot = atomic_fetch_add(&latency_count, 1);
    if (slot < MAX_LATENCIES) latencies[slot] = (uint32_t)((now_seconds() - sent) * 1e6);
  }
  send_all(fd, "QUIT\r\n", 6);
  close(fd);
  free(r.data);
  return NULL;
}

/* One status line; 0 when it carries `code`. */
static int expect_status(struct reader *r, int code) {
  const char *line;
  long length = next_line(r, &line);
  return length >= 0 && status_of(line, (size_t)length) == code ? 0 : -1;
}

/* After the 221, until the server's close: the side that closes first
 * keeps the connection's port in TIME_WAIT for a minute, and a client
 * that closed first after each session left tens of thousands there, which
 * the kernel then searched for a free port at every connect
 * (__inet_hash_connect, 350 µs of the client's CPU a session, more than
 * the server's). Both servers close once they have said goodbye, as a
 * server's TIME_WAIT sockets cost it no such search. 0 at the close. */
static int until_closed(struct reader *r) {
  char rest[256];
  for (;;) {
    ssize_t got = recv(r->fd, rest, sizeof rest, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0 ? 0 : -1;
  }
}

/* A connection for each lookup, as the dict command makes them: connect,
 * banner, CLIENT, DEFINE, QUIT, timed from the connect to the 221. */
static void *session_client(void *arg) {
  size_t at = (size_t)(uintptr_t)arg;
  struct sockaddr_in address = {.sin_family = AF_INET, .sin_port = htons(port)};
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  struct reader r = {.data = malloc(2 * READ_BYTES), .size = 2 * READ_BYTES};
  char command[MAX_WORD + 16];
  static const char hello[] = "CLIENT dict_load_check\r\n";
  pthread_barrier_wait(&opened);
  pthread_barrier_wait(&started);
  while (now_seconds() < stop_at) {
    const char *word = words[at++ % word_count];
    int n = snprintf(command, sizeof command, "DEFINE * \"%s\"\r\n", word);
    if (n < 0 || (size_t)n >= sizeof command) continue;
    double begun = now_seconds();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, (struct sockaddr *)&address, sizeof address) != 0) {
      atomic_fetch_add(&failed, 1);
      if (fd >= 0) close(fd);
      break;
    }
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    r.fd = fd;
    r.used = r.start = 0;
    int ok = expect_status(&r, 220) == 0 && send_all(fd, hello, sizeof hello - 1) == 0 &&
             expect_status(&r, 250) == 0 && send_all(fd, command, (size_t)n) == 0 && read_answer(&r) == 0 &&
             send_all(fd, "QUIT\r\n", 6) == 0 && expect_status(&r, 221) == 0;
    double done = now_seconds();
    ok = ok && until_closed(&r) == 0;
    close(fd);
    if (!ok) {
      atomic_fetch_add(&failed, 1);
      break;
    }
    atomic_fetch_add(&answered, 1);
    unsigned long slot = atomic_fetch_add(&latency_count, 1);
    if (slot < MAX_LATENCIES) latencies[slot] = (uint32_t)((done - begun) * 1e6);
  }
  free(r.data);
  return NULL;
}

/* User and system time of PID with its waited-for children, in microseconds; -1 when unread. */
static double process_cpu(int pid) {
  char path[64], text[4096];
  snprintf(path, sizeof path, "/proc/%d/stat", pid);
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(text, 1, sizeof text - 1, f);
  fclose(f);
  text[n] = '\0';
  char *p = strrchr(text, ')'); /* the name may hold spaces */
  if (!p) return -1;
  double ticks = 0;
  int field = 2;
  for (char *token = strtok(p + 1, " "); token; token = strtok(NULL, " ")) {
    ++field;
    if (field >= STAT_USER && field <= STAT_CHILDREN_SYSTEM) ticks += strtod(token, NULL);
  }
  return ticks * 1e6 / (double)sysconf(_SC_CLK_TCK);
}

/* The server's CPU time once it stops changing: a forking server's children
 * count only once reaped. */
static double settled_cpu(int pid) {
  double last = process_cpu(pid);
  int steady = 0;
  for (int i = 0; i < SETTLE_POLLS && steady < SETTLE_STEADY; ++i) {
    struct timespec pause = {0, SETTLE_POLL_NS};
    nanosleep(&pause, NULL);
    double now = process_cpu(pid);
    steady = now == last ? steady + 1 : 0;
    last = now;
  }
  return last;
}

static double own_cpu(void) {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_sec * 1e6 + u.ru_stime.tv_usec;
}

static int by_value(const void *a, const void *b) {
  uint32_t x = *(const uint32_t *)a, y = *(const uint32_t *)b;
  return (x > y) - (x < y);
}

static void read_words(const char *file) {
  FILE *f = fopen(file, "r");
  if (!f) {
    perror(file);
    exit(2);
  }
  size_t room = 1024;
  words = malloc(room * sizeof *words);
  char line[MAX_WORD];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = '\0';
    /* Words DICT would need escapes for are left out, as are blank lines. */
    if (!line[0] || strpbrk(line, "\"\\")) continue;
    if (word_count == room) words = realloc(words, (room *= 2) * sizeof *words);
    words[word_count++] = strdup(line);
  }
  fclose(f);
}

int main(int argc, char **argv) {
  const char *file = NULL;
  int connections = 64, pid = 0;
  double seconds = 5;
  int sessions = 0;
  for (int i = 1; i < argc; ++i) {
    const char *value = i + 1 < argc ? argv[i + 1] : NULL;
    if (!strcmp(argv[i], "--sessions")) {
      sessions = 1;
      continue;
    }
    if (!value) {
      fprintf(stderr, "dict_load_check: %s wants a value\n", argv[i]);
      return 2;
    }
    ++i;
    if (!strcmp(argv[i - 1], "--port")) port = (uint16_t)atoi(value);
    else if (!strcmp(argv[i - 1], "--words")) file = value;
    else if (!strcmp(argv[i - 1], "--connections")) connections = atoi(value);
    else if (!strcmp(argv[i - 1], "--seconds")) seconds = atof(value);
    else if (!strcmp(argv[i - 1], "--pid")) pid = atoi(value);
    else {
      fprintf(stderr, "dict_load_check: unknown argument %s\n", argv[i - 1]);
      return 2;
    }
  }
  if (!file || !port || connections < 1 || connections > MAX_CONNECTIONS) {
    fprintf(stderr,
            "usage: dict_load_check --port P --words FILE [--connections N<=%d] [--seconds S] [--pid PID] "
            "[--sessions]\n",
            MAX_CONNECTIONS);
    return 2;
  }
  read_words(file);
  if (word_count == 0) return 2;
  latencies = malloc(MAX_LATENCIES * sizeof *latencies);
  /* The CPU times count the connections' opening (a forking server's
   * forks), the time does not, as in the first client. */
  double server_before = pid ? settled_cpu(pid) : -1;
  double own_before = own_cpu();
  pthread_barrier_init(&opened, NULL, (unsigned)connections + 1);
  pthread_barrier_init(&started, NULL, (unsigned)connections + 1);
  pthread_t threads[MAX_CONNECTIONS];
  size_t stride = word_count / (size_t)connections + 1;
  for (int i = 0; i < connections; ++i) {
    pthread_create(&threads[i], NULL, sessions ? session_client : client, (void *)(uintptr_t)((size_t)i * stride));
  }
  pthread_barrier_wait(&opened);
  double begun = now_seconds();
  stop_at = begun + seconds;
  pthread_barrier_wait(&started);
  for (int i = 0; i < connections; ++i) pthread_join(threads[i], NULL);
  double spent = now_seconds() - begun;
  double own = own_cpu() - own_before;
  double server = pid ? settled_cpu(pid) - server_before : -1;
  unsigned long n = atomic_load(&answered);
  unsigned long kept = n < MAX_LATENCIES ? n : MAX_LATENCIES;
  qsort(latencies, kept, sizeof *latencies, by_value);
  double per = n ? (double)n : 1;
  printf("{\"connections\": %d, \"seconds\": %.3f, \"requests\": %lu, \"per_second\": %.1f, "
         "\"p50_ms\": %.3f, \"p99_ms\": %.3f, \"errors\": %lu, \"client_cpu_us_per_request\": %.2f",
         connections, spent, n, n / spent, kept ? latencies[kept / 2] / 1000.0 : 0,
         kept ? latencies[(size_t)(kept * 0.99)] / 1000.0 : 0, atomic_load(&failed), own / per);
  if (pid) printf(", \"cpu_us_per_request\": %.2f", server / per);
  printf("}\n");
  return atomic_load(&failed) == 0 ? 0 : 1;
}
