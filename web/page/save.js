// The save in the browser's own storage. The game's files live in memory; after the writes of
// a frame are committed the game hands the whole save file here (platform/store/BrowserSave.h),
// and it is stored in IndexedDB as a new generation. The previous generation is deleted only
// once the new one's transaction has completed, so a tab closed or killed at any moment leaves
// a whole copy: at worst the one before the last writes.
'use strict';

window.stackislesSaveStore = function () {
  const DB_NAME = 'stackisles';
  const COPIES = 'copies';  // {path, generation, bytes}, keyed by [path, generation]
  let db = null;
  let refused = false;       // the last copy (or opening the storage) was refused
  const writing = new Set();  // paths with a transaction under way
  const queued = new Map();   // path -> the newest bytes waiting for that transaction
  const newest = new Map();   // path -> the newest generation stored

  function openDb() {
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        reject(e);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(COPIES, {keyPath: ['path', 'generation']});
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('storage blocked by another tab'));
    });
  }

  function range(path) {
    return IDBKeyRange.bound([path, 0], [path, Number.MAX_SAFE_INTEGER]);
  }

  // The newest whole copy of `path`, or null.
  async function load(path) {
    try {
      db = await openDb();
    } catch (e) {
      console.warn('stackisles: no storage for the save:', e);
      refused = true;
      return null;
    }
    return new Promise((resolve) => {
      const t = db.transaction(COPIES, 'readonly');
      const request = t.objectStore(COPIES).getAll(range(path));
      request.onsuccess = () => {
        let best = null;
        for (const c of request.result) if (!best || c.generation > best.generation) best = c;
        newest.set(path, best ? best.generation : 0);
        resolve(best ? new Uint8Array(best.bytes) : null);
      };
      request.onerror = () => {
        refused = true;
        resolve(null);
      };
    });
  }

  function write(path, bytes) {
    if (!db) {
      refused = true;
      return;
    }
    writing.add(path);
    const generation = (newest.get(path) || 0) + 1;
    let t;
    try {
      t = db.transaction(COPIES, 'readwrite', {durability: 'strict'});
      t.objectStore(COPIES).put({path, generation, bytes: bytes.buffer});
    } catch (e) {
      finished(path, false, e);
      return;
    }
    t.oncomplete = () => {
      newest.set(path, generation);
      // Only now is the copy before this one of no more use.
      try {
        const drop = db.transaction(COPIES, 'readwrite');
        drop.objectStore(COPIES).delete(IDBKeyRange.bound([path, 0], [path, generation - 1]));
      } catch (e) {
        // Left for the next copy to drop.
      }
      finished(path, true);
    };
    t.onabort = t.onerror = () => finished(path, false, t.error);
  }

  function finished(path, ok, error) {
    if (!ok && !refused) console.warn('stackisles: the browser refused to store the save:', error);
    refused = !ok;
    writing.delete(path);
    const next = queued.get(path);
    if (next) {
      queued.delete(path);
      write(path, next);
    }
  }

  return {
    load,
    // One copy of a file; while one is being written only the newest waits behind it.
    store(path, bytes) {
      if (writing.has(path)) queued.set(path, bytes);
      else write(path, bytes);
    },
    refused() {
      return refused ? 1 : 0;
    },
    // Copies still under way or waiting (the test waits for none).
    busy() {
      return writing.size + queued.size;
    },
  };
};
