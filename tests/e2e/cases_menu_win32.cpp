// Cases of the context menu, the tray icon and the quick-set popup; listed in
// KOBU_E2E_CASES_MENU in tests/e2e/e2e.cmake.
