#pragma once
// CFormulaParser: turns a formula, already reduced to a string of grammar
// symbols, into a list of three-address steps.
//
// Input: '#', then one symbol per formula token ('i' for any operand, or one
// of + - * / ( )), then '#'. The grammar has '*' and '/' binding tighter than
// '+' and '-', all left-associative, and nothing else (no unary minus, no
// functions).
//
// Operand numbers in the steps: 1..N are the symbols between the two '#' by
// position, N+1, N+2, ... the results of steps 1, 2, ... in list order. Every
// step comes after the steps that compute its operands; the last step computes
// the whole formula.
//
// Ownership: the parser owns its parse tree and step list; they live until
// the next Parse or the destructor. One parser serves one formula at a time
// and is used by one thread at a time (no locking).
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

struct FormulaStep {
    char op = '+';        // '+', '-', '*' or '/'
    int32_t result = 0;   // operand number of this step's result
    int32_t left = 0;     // operand numbers of the two sides
    int32_t right = 0;
    friend bool operator==(const FormulaStep&, const FormulaStep&) = default;
};

class CFormulaParser {
public:
    CFormulaParser() = default;
    virtual ~CFormulaParser() = default;
    CFormulaParser(const CFormulaParser&) = delete;
    CFormulaParser& operator=(const CFormulaParser&) = delete;

    // Checks, parses and builds the steps; false when the text is not a
    // sentence of the grammar (wrong characters, missing '#' marks, syntax
    // error, unbalanced brackets). After false there is no tree and no steps.
    bool Parse(std::string_view text);
    // Number of + - * / characters in the last input text; after a successful
    // parse also the number of steps.
    int CountOperators() const;
    // The steps of the last successful parse; nullptr when it had no
    // operator (or failed).
    const FormulaStep* GetSteps() const;
    int GetStepCount() const { return static_cast<int>(m_steps.size()); }
    // Operand number of the whole formula after a successful parse: the last
    // step's result, or for a formula without operators the position of its
    // only operand ("#(i)#" gives 2). 0 when the last parse failed.
    int GetResultOperand() const { return m_resultOperand; }

private:
    struct ProductionRule {
        char left;
        int32_t length;
    };
    struct ActionCell {
        char kind;      // 'S' shift, 'R' reduce, 'G' goto, 'A' accept, 'E' error
        int32_t value;  // next state, or production number; -1 for errors
    };
    struct ParseNode {
        char symbol = '#';
        int32_t state = 0;
        ParseNode* firstChild = nullptr;
        ParseNode* nextSibling = nullptr;
        ParseNode* down = nullptr;
        ParseNode* up = nullptr;
        int32_t valueNumber = 0;
        int32_t kind = 0;  // 0 terminal leaf or stack bottom, else production + 1
    };

    static constexpr int kStates = 16;
    static constexpr int kSymbols = 13;
    static constexpr int kTerminals = 8;
    static constexpr int kNonterminals = 5;
    static constexpr int kProductions = 11;
    static constexpr const char* kSymbolString = "i+-*/()#ETFAM";
    static const ProductionRule kProductionTable[kProductions];
    static const ActionCell kActionTable[kStates][kSymbols];

    static int SymbolColumn(char symbol);
    bool CheckInput() const;
    void Reset();
    bool RunDriver();
    void BuildSteps();
    void FreeTree();
    ParseNode* NewNode(char symbol, int32_t state, int32_t kind);
    void Push(ParseNode* node);
    ParseNode* Pop();

    std::string m_text;
    char m_symbol = 0;
    size_t m_position = 0;
    int32_t m_state = 0;
    ParseNode* m_top = nullptr;
    ParseNode* m_lastNode = nullptr;
    ParseNode* m_bottom = nullptr;
    int32_t m_leafCounter = 0;
    int32_t m_resultCounter = 0;
    int32_t m_resultBase = 0;
    int32_t m_resultOperand = 0;
    int m_openBrackets = 0;
    std::vector<FormulaStep> m_steps;
    // Every node of the current tree and stack; deque keeps their addresses.
    std::deque<ParseNode> m_nodes;
};
