#include "core/SceneParameters.h"

#include "core/DecimalText.h"
#include "core/Extended.h"
#include "core/ExtendedFormat.h"

namespace
{

// The weight is the double nearest to the entry / 100; the extended constant,
// 0.01 rounded to a 64-bit significand, gives exactly that where a double 0.01
// would not.
constexpr Extended kHundredth = FromFields<Extended>({false, 0x3FF8, 0xA3D70A3D70A3D70A});

} // namespace

SceneParameters ReadParameters(const ParameterEntries &entries)
{
    SceneParameters scene;
    scene.X1 = DecimalToDouble(entries.X1);
    scene.X2 = DecimalToDouble(entries.X2);
    scene.Y1 = DecimalToDouble(entries.Y1);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            scene.Model.weights[i][j] = Store(Extended(entries.Weights[i][j]) * kHundredth);
    scene.Alpha = entries.Alpha;
    scene.Beta = entries.Beta;
    return scene;
}
