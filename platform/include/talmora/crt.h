// The protected-mode C runtime of DOS, over the machine's DOS services: stdio
// streams in DOS text mode (CR LF on disk and console, Ctrl-Z ends text
// input) and binary mode, file and directory calls on DOS paths, the DOS
// environment and the machine's clock. errno values are the host's.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>

namespace crt {

struct FILE;
extern FILE *c_stdin;
extern FILE *c_stdout;
extern FILE *c_stderr;

FILE *fopen(const char *path, const char *mode); // "r", "rb", "w", "wb", "a", "r+b", ...; a directory fails
int fclose(FILE *f);                             // 0, or EOF when a buffered write failed
size_t fread(void *buf, size_t size, size_t n, FILE *f);
size_t fwrite(const void *buf, size_t size, size_t n, FILE *f);
int fgetc(FILE *f);
char *fgets(char *buf, int n, FILE *f);
int fputc(int c, FILE *f);
int fputs(const char *s, FILE *f);
int puts(const char *s);
int printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int fprintf(FILE *f, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int vfprintf(FILE *f, const char *fmt, va_list ap);
int fflush(FILE *f);
int fseek(FILE *f, long offset, int whence);
long ftell(FILE *f);
void rewind(FILE *f);
int feof(FILE *f);
int ferror(FILE *f);

int remove(const char *path);
int rename(const char *from, const char *to);
int mkdir(const char *path);
int rmdir(const char *path);

struct DIR;
struct dirent {
    char d_name[260];
};
DIR *opendir(const char *path);
dirent *readdir(DIR *d);
int closedir(DIR *d);

struct utimbuf {
    time_t actime;
    time_t modtime;
};
int utime(const char *path, const utimbuf *times);
// As utime, on an open stream (5701h on its handle): the time is kept when
// the stream is closed, without finding the file by its path again.
int futime(FILE *f, const utimbuf *times);

// From the DOS environment block of this program; nullptr when unset.
const char *getenv(const char *name);

// The machine's clock (DATE/TIME of DOS), as seconds since the epoch.
time_t time(time_t *out);

} // namespace crt
