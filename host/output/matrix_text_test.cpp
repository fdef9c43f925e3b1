#include "host/output/matrix_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/float_text.h"
#include "host/host_error.h"

namespace kavro::host {
namespace {

std::string Joined(const KvMatrix &m) {
  std::string text;
  for (const float value : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
    text += (text.empty() ? "" : " ") + FloatText(value);
  }
  return text;
}

// A run of matrices that repeat some numbers and change others, with the
// pairs a kept text must not confuse: 0 and -0, and floats one step apart.
TEST(MatrixText, WritesEveryMatrixAsFloatTextDoesWhatItKeeps) {
  const float next = std::nextafter(0.1f, 1.0f);
  const KvMatrix run[] = {
      {1, 0, 0, 1, 10, 20},
      {1, 0, 0, 1, 11, 20},
      {1, -0.0f, 0, 1, 11, 21},
      {0.1f, 0, 0, next, 0, 0},
      {next, 0, 0, 0.1f, 0, 0},
      {1e-45f, 3.4e38f, -0.0f, 1, 0, 0},
      {1e-45f, 3.4e38f, -0.0f, 1, 0, 0},
  };
  MatrixText writer(" ");
  for (const KvMatrix &m : run) {
    std::string text = "[";
    writer.Append(text, m);
    EXPECT_EQ(text, "[" + Joined(m));
  }
}

TEST(MatrixText, RefusesANumberThatIsNotFiniteAndGoesOnAfterIt) {
  MatrixText writer(", ");
  std::string text;
  writer.Append(text, {1, 0, 0, 1, 5, 5});
  EXPECT_THROW(writer.Append(text, {1, 0, 0, 1, std::numeric_limits<float>::infinity(), 5}),
               HostError);
  EXPECT_THROW(writer.Append(text, {std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 5, 5}),
               HostError);
  text.clear();
  writer.Append(text, {1, 0, 0, 1, 5, 5});
  EXPECT_EQ(text, "1, 0, 0, 1, 5, 5");
}

}  // namespace
}  // namespace kavro::host
