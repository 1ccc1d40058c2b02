#include "drovi/xvid_check.h"

#include <xvid.h>

bool XvidEncoderAvailable() {
  xvid_gbl_init_t init{};
  init.version = XVID_VERSION;
  if (xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr) < 0) return false;

  // An encoder instance for a tiny frame proves the library can encode.
  xvid_enc_create_t create{};
  create.version = XVID_VERSION;
  create.width = 16;
  create.height = 16;
  create.fincr = 1;
  create.fbase = 25;
  if (xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr) < 0 || create.handle == nullptr)
    return false;
  xvid_encore(create.handle, XVID_ENC_DESTROY, nullptr, nullptr);
  return true;
}
