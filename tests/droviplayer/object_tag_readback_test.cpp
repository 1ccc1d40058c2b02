// The tag dialog's tag read back by the host's page parser: the OBJECT,
// its class id and size, and the properties its PARAMs give the control
// are those the tag was made from.
#include <gtest/gtest.h>

#include <string>

#include "droviplayer/object_tag_text.h"
#include "platform/product.h"
#include "playerhost/object_tag_parser.h"
#include "playerhost/tag_property_bag.h"
#include "tests/droviplayer/object_tag_cases.h"
#include "tests/support/isolated_home.h"

namespace {

struct ReadBackCase {
  const char* name;
  PlayerProperties properties;
};

TEST(ObjectTagReadBackTest, HostReadsTheSamePropertiesFromTheTag) {
  const CIsolatedHome home;
  const ReadBackCase cases[] = {
      {"defaults", PlayerProperties{}},
      {"page", TagPageProperties()},
      {"protected", TagProtectedProperties()},
      {"entities", TagQuotedProperties()},
  };
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HostPage page = ParseHostPage(ObjectTagText(c.properties));
    ASSERT_EQ(page.objects.size(), 1u);
    const ObjectTag& object = page.objects[0];
    EXPECT_EQ(object.classId, kPlayerClassId);
    EXPECT_EQ(object.width, static_cast<int>(c.properties.width));
    EXPECT_EQ(object.height, static_cast<int>(c.properties.height + 12));
    const PlayerProperties read = ReadPlayerProperties(CTagPropertyBag(object.params));
    EXPECT_EQ(read.width, c.properties.width);
    EXPECT_EQ(read.height, c.properties.height);
    EXPECT_EQ(read.src, c.properties.src);
    EXPECT_EQ(read.web, c.properties.web);
    EXPECT_EQ(read.take, 1);
    EXPECT_EQ(read.subnail, c.properties.subnail);
    EXPECT_EQ(read.protect, c.properties.protect);
    EXPECT_EQ(read.link, c.properties.link);
    EXPECT_EQ(read.linkNum, c.properties.linkNum);
    EXPECT_EQ(read.linkScript, c.properties.linkScript);
  }
}

}  // namespace
