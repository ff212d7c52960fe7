// SPDX-License-Identifier: GPL-3.0-or-later
// A wait-free single-producer single-consumer ring of fixed capacity.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace tav::sound {

// One thread pushes, one other thread pops; neither ever waits or allocates.
template <typename T, std::size_t Capacity>
class SpscQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer thread only. False when the queue is full.
    bool Push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) >= Capacity) return false;
        items_[tail & (Capacity - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Consumer thread only. The oldest item without removing it, or nullptr.
    const T* Peek() const {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return nullptr;
        return &items_[head & (Capacity - 1)];
    }
    // Consumer thread only; call after a successful Peek.
    void Drop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    // Consumer thread only. False when the queue is empty.
    bool Pop(T& item) {
        const T* front = Peek();
        if (front == nullptr) return false;
        item = *front;
        Drop();
        return true;
    }
    // Producer thread only: how many pushes will succeed at least.
    std::size_t Free() const {
        return Capacity - (tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire));
    }

private:
    std::array<T, Capacity> items_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace tav::sound
