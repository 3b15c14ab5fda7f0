// EPD records from anywhere: a record that decodes must encode as text that decodes to the same,
// before and after it is put in order, and one that is realized must be a sound position.
#include <string>

#include "epdkit/record.h"
#include "fuzz_target.h"
#include "position/tables.h"
#include "position/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plovix;
  static const bool ready = (InitializePositionTables(), true);
  (void)ready;
  std::optional<EpdRecord> record = EPDDecode(fuzz::TextOf(data, size));
  if (!record) return 0;
  const std::string text = EPDEncode(*record);
  const std::optional<EpdRecord> again = EPDDecode(text);
  fuzz::Require(again && EPDEncode(*again) == text);

  (void)record->Number("hmvc");
  (void)record->FirstOperand("bm");
  EPDNormalize(*record);
  const std::string normal = EPDEncode(*record);
  const std::optional<EpdRecord> normal_again = EPDDecode(normal);
  fuzz::Require(normal_again && EPDEncode(*normal_again) == normal);

  if (const std::optional<Setup> setup = EPDRealize(*record)) {
    LoadSetup(root_tree, *setup);
    ValidatePosition(root_tree, 0, kNoMove, "fuzz");
    const std::optional<EpdRecord> plain = EPDDecode(EPDEncode(RecordOf(*setup)));
    fuzz::Require(plain.has_value() && EPDRealize(*plain).has_value());
  }
  return 0;
}
