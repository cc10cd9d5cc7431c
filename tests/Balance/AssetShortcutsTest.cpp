// The shared asset shortcuts: the grey material read once and kept, pictures by name (a
// missing one gives nothing), and children copied under a parent at a clean local pose.
#include "Balance/CommonFunction.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Material.h"
#include "Support/LogCapture.h"
#include "Support/ResourceRootFixture.h"

#include <gtest/gtest.h>

namespace {
class AssetShortcutsTest : public ResourceRootFixture {
protected:
    AssetShortcutsTest() : ResourceRootFixture({SR_SOURCE_DIR "/Resources"}) {}
};

TEST_F(AssetShortcutsTest, GreyMaterialSpritesAndChildren) {
    Material::ClearCache();
    const Material* gray = CommonFunction::MAT_GRAY();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->path(), "Gray/MatGray");
    EXPECT_EQ(CommonFunction::MAT_GRAY(), gray) << "kept after the first read";
    EXPECT_EQ(CommonFunction::UiMaterialOf(gray), UiMaterial::Grey);
    EXPECT_EQ(CommonFunction::UiMaterialOf(nullptr), UiMaterial::Default);

    EXPECT_EQ(CommonFunction::GetSprite("coin_small"), "Image/coin_small");
    {
        LogCapture log; // the missing picture is logged by the loader
        EXPECT_EQ(CommonFunction::GetSprite("NoSuchPicture"), "");
    }
    EXPECT_EQ(CommonFunction::GetSprite(""), "");

    GameObject* item = GameObject::Create("Item");
    item->transform()->SetLocalPosition({3, 4, 5});
    item->transform()->SetLocalScale({2, 2, 2});
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(CommonFunction::CreateChildObject(nullptr, parent->transform()), nullptr);
    EXPECT_EQ(CommonFunction::CreateChildObject(item, nullptr), nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    GameObject* copy = CommonFunction::CreateChildObject(item, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(copy->transform()->localScale(), Vector3::one());
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 0, 0));
    Material::ClearCache();
}
} // namespace
