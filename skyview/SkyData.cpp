#include "skyview/SkyData.h"

void ClearSkyData(SkyData& data) {
    data = SkyData{};
}
