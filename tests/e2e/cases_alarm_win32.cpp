// Cases of the alarms and their actions; listed in KOBU_E2E_CASES_ALARM in tests/e2e/e2e.cmake.
