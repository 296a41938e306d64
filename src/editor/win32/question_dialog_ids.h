#pragma once
// Resource numbers of the seven questions after erroneous input (question_dialogs.rc). Plain
// numbers only: the resource compiler reads this file too. The answer buttons carry the answer
// codes of the request service as their IDs (language/request_service.h), 确认 is IDOK.
#define IDD_QUESTION_COMPILE_ERROR 4403
#define IDD_QUESTION_VARIABLE 4404
#define IDD_QUESTION_SUBPROGRAM 4405
#define IDD_QUESTION_DLL_COMMAND 4406
#define IDD_QUESTION_SET_VARIABLE 4407
#define IDD_QUESTION_GLOBAL 4408
#define IDD_QUESTION_CONSTANT 4409

#define IDC_QUESTION_TEXT 4410        // the name or the error list
#define IDC_QUESTION_FIRST_LINE 4411
#define IDC_QUESTION_REMEMBER_LABEL 4412
#define IDC_QUESTION_REMEMBER_1 4421  // the remember boxes: remembered value 1, 2, 3
#define IDC_QUESTION_REMEMBER_2 4422
#define IDC_QUESTION_REMEMBER_3 4423
#define IDC_QUESTION_DONT_ASK 4424    // 以后不再询问

#define IDC_ANSWER_DRAFT 1038
#define IDC_ANSWER_ADD_GLOBAL 1039
#define IDC_ANSWER_ADD_SUBPROGRAM 1039
#define IDC_ANSWER_ADD_SET_VARIABLE 1040
#define IDC_ANSWER_ADD_LOCAL 1041
#define IDC_ANSWER_ADD_DLL_COMMAND 1045
#define IDC_ANSWER_ADD_CONSTANT 1054
