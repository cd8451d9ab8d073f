/* The floor of writing files: bytes that are already in the program's memory (put into
 * the binary when bench/run-benchmarks builds it, from the file FLOOR_BYTES names) go
 * into new files, with nothing else done.
 *
 *   write_floor FILE
 *       all the bytes into the new FILE, in one write: the floor of korvanth's listing;
 *   write_floor --staged FOLDER NAME=SIZE...
 *       the bytes, one piece of SIZE after another, into the named files of a new folder
 *       written beside FOLDER and renamed into its place, each file synced before it is
 *       closed, then the new folder and the one holding it synced: the syncs korvanth-map
 *       makes for its output folder (see src/staging), the floor of its files.
 * Built by bench/run-benchmarks: cc -O2 -DFLOOR_BYTES='"FILE"' write_floor.c */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef FLOOR_BYTES
#error "FLOOR_BYTES names the file whose bytes the floor writes"
#endif

__asm__(".section .rodata\n"
        ".global floorBytes\n"
        "floorBytes:\n"
        ".incbin \"" FLOOR_BYTES "\"\n"
        ".global floorBytesEnd\n"
        "floorBytesEnd:\n"
        ".previous\n");
extern const char floorBytes[];
extern const char floorBytesEnd[];

static void fail(const char* what) {
    perror(what);
    exit(1);
}

static void writeWhole(int fd, const char* at, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, at, size);
        if (written < 0) fail("write");
        at += written;
        size -= (size_t)written;
    }
}

static void syncPath(const char* path) {
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0 || close(fd) != 0) fail(path);
}

int main(int argc, char** argv) {
    const size_t size = (size_t)(floorBytesEnd - floorBytes);
    if (argc == 2) {
        const int fd = open(argv[1], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) fail(argv[1]);
        writeWhole(fd, floorBytes, size);
        if (close(fd) != 0) fail("close");
        return 0;
    }
    if (argc < 4 || strcmp(argv[1], "--staged") != 0) {
        fprintf(stderr, "usage: write_floor FILE | write_floor --staged FOLDER NAME=SIZE...\n");
        return 2;
    }
    char staging[4096];
    snprintf(staging, sizeof staging, "%s.partial-XXXXXX", argv[2]);
    if (mkdtemp(staging) == NULL) fail("mkdtemp");
    size_t at = 0;
    for (int file = 3; file < argc; ++file) {
        char* equals = strchr(argv[file], '=');
        if (equals == NULL) fail(argv[file]);
        *equals = '\0';
        const size_t piece = strtoul(equals + 1, NULL, 10);
        if (piece > size - at) fail("the sizes add up to more than the bytes");
        char path[8192];
        snprintf(path, sizeof path, "%s/%s", staging, argv[file]);
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) fail(path);
        writeWhole(fd, floorBytes + at, piece);
        if (fsync(fd) != 0 || close(fd) != 0) fail(path);
        at += piece;
    }
    syncPath(staging);
    if (rename(staging, argv[2]) != 0) fail("rename");
    char parent[4096];
    snprintf(parent, sizeof parent, "%s", argv[2]);
    char* slash = strrchr(parent, '/');
    if (slash == NULL) {
        syncPath(".");
    } else {
        *slash = '\0';
        syncPath(parent[0] != '\0' ? parent : "/");
    }
    return 0;
}
