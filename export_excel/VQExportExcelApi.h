#pragma once
// Marks what the workbook export library shows to the program; everything else
// in it stays internal.
#if defined(VQ_EXPORT_EXCEL_BUILD)
#define VQ_EXPORT_EXCEL_API __attribute__((visibility("default")))
#else
#define VQ_EXPORT_EXCEL_API
#endif
