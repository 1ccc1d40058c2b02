// The tag dialog's tag read back by the host's page parser: the OBJECT,
// its class id and size, and the properties its PARAMs give the control
// are those the tag was made from.
#include <gtest/gtest.h>

#include <string>

#include "droviplayer/object_tag_text.h"
#include "platform/product.h"
#include "playerhost/object_tag_parser.h"
#include "playerhost/tag_property_bag.h"
#include "tests/support/isolated_home.h"

namespace {

struct ReadBackCase {
  const char* name;
  PlayerProperties properties;
};

PlayerProperties Page() {
  PlayerProperties p;
  p.width = 640;
  p.height = 400;
  p.src = "http://host/a.qmv";
  p.web = 1;
  p.subnail = 5;
  p.protect = 0;
  p.link = "10,20,";
  p.linkNum = 2;
  p.linkScript = "f";
  return p;
}

PlayerProperties Protected() {
  PlayerProperties p = Page();
  p.protect = 1;
  p.src = "http://host/protect.html";
  return p;
}

PlayerProperties Quoted() {
  PlayerProperties p = Page();
  p.src = "http://host/a.qmv?x=\"1\"&y=<2>";
  p.linkScript = "go(\"a&b\")";
  return p;
}

TEST(ObjectTagReadBackTest, HostReadsTheSamePropertiesFromTheTag) {
  const CIsolatedHome home;
  const ReadBackCase cases[] = {
      {"defaults", PlayerProperties{}},
      {"page", Page()},
      {"protected", Protected()},
      {"entities", Quoted()},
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
