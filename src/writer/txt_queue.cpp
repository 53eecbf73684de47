#include "writer/txt_queue.h"

#include <system_error>
#include <utility>

#include "writer/txt_out.h"

namespace {
std::size_t BytesOf(const TxtBatch& b) {
  return b.names.size() + b.points.size() * sizeof(Vec3) + b.corners.size() * sizeof(Corners);
}

void Clear(TxtBatch& b) {
  b.names.clear();
  b.points.clear();
  b.corners.clear();
  b.dumps.clear();
}

void WriteBatch(Stream& txt, const TxtBatch& b) {
  std::size_t name_at = 0, point_at = 0, corner_at = 0;
  for (const TxtBatch::Dump& d : b.dumps) {
    Txt_Out(txt, std::string_view(b.names).substr(name_at, d.name_size), b.points.data() + point_at,
            d.points, b.corners.data() + corner_at, d.faces);
    name_at += d.name_size;
    point_at += static_cast<std::size_t>(d.points);
    corner_at += static_cast<std::size_t>(d.faces);
  }
}

// The thread: writes each batch handed to it, until the queue goes.
void WriteHanded(TxtQueue& q) {
  std::unique_lock<std::mutex> hold(q.lock);
  for (;;) {
    q.changed.wait(hold, [&] { return q.busy || q.stop; });
    if (!q.busy) return;
    hold.unlock();
    try {
      WriteBatch(*q.txt, q.handed);
    } catch (...) {
      q.failed = std::current_exception();  // read only once `busy` is seen false
    }
    hold.lock();
    q.busy = false;
    q.changed.notify_all();
  }
}

// Waits until the thread has written what it was handed; rethrows what it
// threw there.
void WaitIdle(TxtQueue& q) {
  std::unique_lock<std::mutex> hold(q.lock);
  q.changed.wait(hold, [&] { return !q.busy; });
  if (q.failed) std::rethrow_exception(std::exchange(q.failed, nullptr));
}

void Hand(TxtQueue& q) {
  if (!q.thread.joinable()) {
    try {
      q.thread = std::jthread([&q] { WriteHanded(q); });
    } catch (const std::system_error&) {
      // No thread to be had: the batch is written here.
      WriteBatch(*q.txt, q.filling);
      Clear(q.filling);
      return;
    }
  }
  WaitIdle(q);
  std::swap(q.filling, q.handed);
  Clear(q.filling);
  std::lock_guard<std::mutex> hold(q.lock);
  q.busy = true;
  q.changed.notify_all();
}
}  // namespace

TxtQueue::~TxtQueue() {
  std::lock_guard<std::mutex> hold(lock);
  stop = true;
  changed.notify_all();
}

void StartQueue(TxtQueue& q, Run& run) {
  q.txt = &run.txtdkb;
  q.batch_bytes = run.txt_batch_bytes;
  q.small_faces = run.txt_thread_faces;
}

bool Queued(const TxtQueue& q, const Mesh& mesh) {
  return q.batch_bytes != 0 && mesh.faces < q.small_faces && mesh.vertices < q.small_faces;
}

void QueueDump(TxtQueue& q, const Mesh& mesh, std::string_view object) {
  TxtBatch& b = q.filling;
  const std::size_t names = b.names.size(), points = b.points.size(), corners = b.corners.size();
  try {
    b.names.append(object);
    b.points.insert(b.points.end(), mesh.coords.get(), mesh.coords.get() + mesh.vertices);
    for (std::int64_t f = 0; f < mesh.faces; ++f) {
      if (Written(mesh, f)) b.corners.push_back(mesh.tiplist[f]);
    }
    b.dumps.push_back(
        {object.size(), mesh.vertices, static_cast<std::int64_t>(b.corners.size() - corners)});
  } catch (...) {
    // No memory: the batch stays as it was, and the run fails as it would
    // have writing the dump here.
    b.names.resize(names);
    b.points.resize(points);
    b.corners.resize(corners);
    throw;
  }
  if (BytesOf(b) >= q.batch_bytes) Hand(q);
}

void DrainDumps(TxtQueue& q) {
  WaitIdle(q);
  WriteBatch(*q.txt, q.filling);
  Clear(q.filling);
}
