/*
 * Collects pushed bytes in a buffer under a mutex, while a thread of its own swaps the whole
 * buffer out, then stores and hashes it with the lock released. Finish and Restart drain first, so
 * they touch the hash and the store only while that thread is idle. After a failed write nothing
 * more is consumed, and Push and Finish report the reason until a Restart succeeds.
 */
#include "engine/assets/BundleWriter.h"

namespace engine {

// thread_ is the last member declared, so Run starts with everything it uses already built.
BundleWriter::BundleWriter(Store store, std::size_t queued)
    : store_(std::move(store)), queued_(queued), thread_([this] { Run(); }) {}

BundleWriter::~BundleWriter() {
    {
        std::lock_guard lock(mu_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

bool BundleWriter::Push(const std::uint8_t* p, std::size_t n, std::string& error) {
    std::lock_guard lock(mu_);
    if (failed_) return (error = error_, false);
    pending_.insert(pending_.end(), p, p + n);
    cv_.notify_all();
    return true;
}

bool BundleWriter::Ready() {
    std::lock_guard lock(mu_);
    return failed_ || pending_.size() < queued_;
}

void BundleWriter::Restart() {
    std::unique_lock lock(mu_);
    Drain(lock);
    pending_.clear();
    std::string why;
    failed_ = !store_.restart(why);
    if (failed_) error_ = why;
    md5_.Reset();
}

bool BundleWriter::Finish(std::string& md5, std::string& error) {
    std::unique_lock lock(mu_);
    Drain(lock);
    if (failed_) return (error = error_, false);
    md5 = md5_.HexDigest();
    return true;
}

void BundleWriter::Drain(std::unique_lock<std::mutex>& lock) {
    // A failure must end the wait too: Run takes no bytes after one, so pending_ might never
    // empty.
    cv_.wait(lock, [&] { return failed_ || (pending_.empty() && !busy_); });
}

void BundleWriter::Run() {
    std::vector<std::uint8_t> work;
    std::unique_lock lock(mu_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || (!pending_.empty() && !failed_); });
        if (stop_) return;
        work.swap(pending_);
        busy_ = true;
        lock.unlock();
        std::string why;
        const bool ok = store_.write(work.data(), work.size(), why);
        // No lock is needed for md5_ here, since the other methods use it only after Drain has
        // seen this step end.
        if (ok) md5_.Update(work.data(), work.size());
        work.clear();
        lock.lock();
        busy_ = false;
        if (!ok) failed_ = true, error_ = why.empty() ? "the bundle could not be written" : why;
        cv_.notify_all();
    }
}

}  // namespace engine
