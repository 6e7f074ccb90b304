#pragma once

#include <Eigen/Dense>
#include <algorithm>
#include <thread>
#include <vector>

// The design's long loops run on every core; each piece gets a contiguous
// range so that results do not depend on the number of threads.
inline int DesignThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

template <typename Body> void ParallelRanges(long count, Body body) {
    const int threads = static_cast<int>(std::min<long>(DesignThreads(), std::max(count, 1L)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(body, t, count * t / threads, count * (t + 1) / threads);
    body(0, 0L, count / threads);
    for (std::thread& thread : pool)
        thread.join();
}

// left * right, the columns of the result shared between the threads.
template <typename Left, typename Right>
Eigen::MatrixXd ParallelProduct(const Left& left, const Right& right) {
    Eigen::MatrixXd out(left.rows(), right.cols());
    ParallelRanges(right.cols(), [&](int, long begin, long end) {
        out.middleCols(begin, end - begin).noalias() = left * right.middleCols(begin, end - begin);
    });
    return out;
}
