// Cases of the views and their counting; listed in KOBU_E2E_CASES_TIMER in tests/e2e/e2e.cmake.
