// Memory nodes: which processors stand next to which memory, and keeping a thread on its node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plovix {

// Bit n stands for processor n.
using CpuMask = uint64_t;

struct Topology {
  bool numa_enabled = false;           // several nodes, each with processors
  std::vector<CpuMask> node_cpu_mask;  // node 0 is the main thread's
  std::string report;                  // what was found, as shown at start-up

  // Threads go to the nodes in turn.
  int NodeOf(int thread) const {
    return numa_enabled ? thread % static_cast<int>(node_cpu_mask.size()) : 0;
  }
};

// Reads a node directory laid out like the system's. `current_cpu` is -1 when it is not known.
Topology DiscoverNodes(const std::string& node_directory, int current_cpu);

// This machine's nodes, discovered by the first call from any thread.
const Topology& WinNumaInit();

// Keeps the calling thread on a node's processors while it lives, so that the memory the thread
// touches first comes from that node. Does nothing on a machine with one node.
class NodeBinding {
 public:
  explicit NodeBinding(int node);
  ~NodeBinding();
  NodeBinding(const NodeBinding&) = delete;
  NodeBinding& operator=(const NodeBinding&) = delete;

 private:
  std::vector<int> previous_cpus_;
};

}  // namespace plovix
