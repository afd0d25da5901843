// Compiled into each test binary that runs under the modal check (orvan_add_test … MODAL_CHECK):
// the check starts with the first test, once the QApplication exists.
#include "support/ModalInUnitCheck.h"

#include <gtest/gtest.h>

namespace {

class TModalInUnitCheckOn : public ::testing::Environment {
public:
    void SetUp() override { EnableModalInUnitCheck(); }
};

[[maybe_unused]] ::testing::Environment* const Registered =
    ::testing::AddGlobalTestEnvironment(new TModalInUnitCheckOn);

} // namespace
