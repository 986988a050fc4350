#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds the starting inputs of the fuzz_store target in corpus/fuzz_store/: key-value stores in
the game's own format (512-byte pages, so that a store with its write-ahead log fits in a small
input), as a clean close, a crash and some damage leave them. Input layout: 4 bytes log length, 4 bytes index
length (little-endian), then the store, the log and the index."""
import os, shutil, sqlite3, struct, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_store")
SCHEMA = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID"

def make(folder, commits_in_log, extra_sql=None):
    path = os.path.join(folder, "store.sqlite3")
    db = sqlite3.connect(path, isolation_level=None)
    db.executescript("PRAGMA page_size = 512; PRAGMA journal_mode = WAL; BEGIN;"
                     "PRAGMA application_id = 1181316464; PRAGMA user_version = 1;" + SCHEMA + "; COMMIT;")
    db.execute("INSERT INTO kv VALUES('CurrentProfile', '2'), ('P2-Name', 'ROSA')")
    if extra_sql:
        db.executescript(extra_sql)
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    for i in range(commits_in_log):
        db.execute("INSERT OR REPLACE INTO kv VALUES(?, ?)", ("P2-StatesAchieved", ",".join(str(n) for n in range(1, i + 2))))
    files = [open(path + s, "rb").read() if os.path.exists(path + s) else b"" for s in ("", "-wal", "-shm")]
    db.close()
    return files

def write(name, store, wal=b"", shm=b""):
    shm = shm[:136]  # the index header and the checkpoint record
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<II", len(wal), len(shm)) + store + wal + shm)

os.makedirs(OUT, exist_ok=True)
for name, commits, extra in [("clean", 0, None), ("crash", 3, None), ("trigger", 0,
                             "CREATE TRIGGER t AFTER UPDATE ON kv BEGIN DELETE FROM kv; END;")]:
    folder = tempfile.mkdtemp()
    store, wal, shm = make(folder, commits, extra)
    shutil.rmtree(folder)
    write(name, store, wal, shm)
    if name == "crash":
        write("crash-no-index", store, wal)
        flipped = bytearray(wal); flipped[32 + 536 + 100] ^= 0x10
        write("crash-flipped", store, bytes(flipped), shm)
        write("crash-cut", store, wal[:32 + 536 + 50], shm)
    if name == "clean":
        header = bytearray(store); header[18] = 3
        write("read-only-header", bytes(header))
