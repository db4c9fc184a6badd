#include "Cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1251::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1251::encode(text), all);
}
