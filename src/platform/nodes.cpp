/*
 * Finds the machine's memory nodes in a directory of text files and ties threads to their
 * processors. DiscoverNodes turns the processor list of each node it finds into a mask, decides
 * whether binding makes sense, builds the report and moves the home node to the front. WinNumaInit
 * keeps one such result for the whole process. NodeBinding looks up its node there, and saves the
 * thread's affinity to put it back on destruction.
 */
#include "platform/nodes.h"

#include <sched.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/file.h"

namespace plovix {
namespace {

constexpr int kMaxNodes = 256;
// One for each bit of a CpuMask. Processors numbered from 64 up are left out, since a shift by
// that much is undefined.
constexpr int kMaxCpus = 64;

// A list such as "0-3,8,10-11".
CpuMask ParseCpuList(const std::string& list) {
  // For "0-3,8" the first pass sets bits 0 to 3 and the second sets bit 8, which gives 0x10f. An
  // empty list gives 0.
  CpuMask mask = 0;
  for (const char* next = list.c_str(); *next >= '0' && *next <= '9';) {
    char* end = nullptr;
    const long first = std::strtol(next, &end, 10);
    const long last = *end == '-' ? std::strtol(end + 1, &end, 10) : first;
    for (long cpu = first; cpu <= last && cpu < kMaxCpus; ++cpu) mask |= CpuMask{1} << cpu;
    next = *end == ',' ? end + 1 : end;
  }
  return mask;
}

std::optional<CpuMask> ReadNode(const std::string& node_directory, int node) {
  File file = File::Open(node_directory + "/node" + std::to_string(node) + "/cpulist", "r");
  // A missing file means that there is no such node, unlike an empty list, which gives a node with
  // mask 0.
  if (!file) return std::nullopt;
  std::string list;
  file.ReadLine(list);
  return ParseCpuList(list);
}

std::vector<int> CpusOf(CpuMask mask) {
  std::vector<int> cpus;
  for (int cpu = 0; cpu < kMaxCpus; ++cpu) {
    if ((mask >> cpu & 1) != 0) cpus.push_back(cpu);
  }
  return cpus;
}

std::string DescribeNodes(const std::vector<CpuMask>& masks) {
  utsname system{};
  uname(&system);
  std::string text = "System is NUMA. " + std::to_string(masks.size()) + " nodes reported by " +
                     system.sysname + "\n";
  for (size_t node = 0; node < masks.size(); ++node) {
    text += "Node " + std::to_string(node) + " CPUs: ";
    for (const int cpu : CpusOf(masks[node])) text += std::to_string(cpu) + " ";
    text += "\n";
  }
  return text;
}

// Renumbers the nodes so that the one the main thread runs on is node 0.
void PutMainThreadFirst(Topology& topology, int current_cpu) {
  if (current_cpu < 0) return;
  topology.report += "Current ideal CPU is " + std::to_string(current_cpu) + "\n";
  if (current_cpu >= kMaxCpus) return;
  std::vector<CpuMask>& masks = topology.node_cpu_mask;
  const auto home =
      std::ranges::find_if(masks, [&](CpuMask mask) { return (mask >> current_cpu & 1) != 0; });
  if (home == masks.begin() || home == masks.end()) return;
  topology.report += "Exchanging nodes 0 and " + std::to_string(home - masks.begin()) + "\n";
  // With masks 0x0f and 0xf0 and processor 5, home is node 1, and the masks become 0xf0 and 0x0f.
  std::swap(masks.front(), *home);
}

std::vector<int> GetAffinity() {
  cpu_set_t set;
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  return cpus;
}

void SetAffinity(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int cpu : cpus) CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

Topology DiscoverNodes(const std::string& node_directory, int current_cpu) {
  Topology topology;
  std::vector<CpuMask>& masks = topology.node_cpu_mask;
  for (int node = 0; node < kMaxNodes; ++node) {
    if (const std::optional<CpuMask> mask = ReadNode(node_directory, node)) {
      masks.resize(node);  // a gap in the numbering is a node without processors
      masks.push_back(*mask);
    }
  }
  topology.report = "\nInitializing multiple threads.\n";
  if (masks.size() < 2) {
    topology.report += "System is SMP, not NUMA.\n";
    return topology;
  }
  // A single node with an empty mask turns binding off for all of them, since a thread cannot be
  // confined to no processors.
  topology.numa_enabled = std::ranges::count(masks, CpuMask{0}) == 0;
  topology.report += DescribeNodes(masks);
  // Comes after DescribeNodes, so that the report lists the nodes under the system's own numbers.
  PutMainThreadFirst(topology, current_cpu);
  return topology;
}

const Topology& WinNumaInit() {
  // Node 0 becomes the home of whichever thread gets here first, so the main thread has to make
  // the first call.
  static const Topology topology = DiscoverNodes("/sys/devices/system/node", sched_getcpu());
  return topology;
}

NodeBinding::NodeBinding(int node) {
  const Topology& topology = WinNumaInit();
  if (!topology.numa_enabled) return;
  previous_cpus_ = GetAffinity();
  SetAffinity(CpusOf(topology.node_cpu_mask[node]));
}

NodeBinding::~NodeBinding() {
  // Affinity belongs to the calling thread, so a binding must end on the thread that made it.
  if (!previous_cpus_.empty()) SetAffinity(previous_cpus_);
}

}  // namespace plovix
