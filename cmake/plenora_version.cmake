# Version and names: the one place the runner's resources and the app's update check read.
# Included by the top-level build and by the Windows runner's build.
set(PLENORA_VERSION_MAJOR 1)
set(PLENORA_VERSION_MINOR 0)
set(PLENORA_VERSION_PATCH 0)
set(PLENORA_BUILD_NUMBER 1)
set(PLENORA_PRODUCT_NAME "plenora")
set(PLENORA_COMPANY_NAME "com.plenora" CACHE STRING "Company name (names the per-user application-support folder)")
set(PLENORA_VERSION_TEXT "${PLENORA_VERSION_MAJOR}.${PLENORA_VERSION_MINOR}.${PLENORA_VERSION_PATCH}+${PLENORA_BUILD_NUMBER}")
