/*
 * Turns a formula such as #i+i*i# into a list of two-operand steps by table-driven shift-reduce
 * parsing. Parse() checks the symbols, Reset() prepares the stack, RunDriver() builds a tree on
 * it, and BuildSteps() walks that tree to number the operands and fill m_steps. Nodes serve as
 * stack entries and tree members at once, through separate links. The result lives in members, so
 * each Parse() replaces the one before.
 */
#include "derived/CFormulaParser.h"

#include <cstring>

namespace {

constexpr bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

}  // namespace

// Productions: 0 S->E, 1 E->T, 2 E->E A T, 3 T->F, 4 T->T M F, 5 F->(E),
// 6 F->i, 7 A->+, 8 A->-, 9 M->*, 10 M->/.
const CFormulaParser::ProductionRule CFormulaParser::kProductionTable[kProductions] = {
    {'S', 1}, {'E', 1}, {'E', 3}, {'T', 1}, {'T', 3}, {'F', 3},
    {'F', 1}, {'A', 1}, {'A', 1}, {'M', 1}, {'M', 1},
};

// S shifts the symbol and enters state n, R reduces by production n, and G enters state n after a
// reduction. The 'E' of ER has no case in the driver, so it ends in the default branch and fails
// the parse.
#define S(n) {'S', n}
#define R(n) {'R', n}
#define G(n) {'G', n}
#define AC {'A', 0}
#define ER {'E', -1}
// Columns: i + - * / ( ) # E T F A M.
// State 3 on '#' ("S1") is where the driver accepts; state 1 is never entered.
// State 5 (after '(') sends its E to state 3 like the outermost E does; the
// bracket count in the driver tells the two apart.
const CFormulaParser::ActionCell CFormulaParser::kActionTable[kStates][kSymbols] = {
    /* 0 */ {S(6), ER, ER, ER, ER, S(5), ER, ER, G(3), G(2), G(4), ER, ER},
    /* 1 */ {ER, ER, ER, ER, ER, ER, ER, AC, ER, ER, ER, ER, ER},
    /* 2 */ {ER, R(1), R(1), S(7), S(8), ER, R(1), R(1), ER, ER, ER, ER, G(12)},
    /* 3 */ {ER, S(10), S(11), ER, ER, ER, S(15), S(1), ER, ER, ER, G(9), ER},
    /* 4 */ {ER, R(3), R(3), R(3), R(3), ER, R(3), R(3), ER, ER, ER, ER, ER},
    /* 5 */ {S(6), ER, ER, ER, ER, S(5), ER, ER, G(3), G(2), G(4), ER, ER},
    /* 6 */ {ER, R(6), R(6), R(6), R(6), ER, R(6), R(6), ER, ER, ER, ER, ER},
    /* 7 */ {R(9), ER, ER, ER, ER, R(9), ER, ER, ER, ER, ER, ER, ER},
    /* 8 */ {R(10), ER, ER, ER, ER, R(10), ER, ER, ER, ER, ER, ER, ER},
    /* 9 */ {S(6), ER, ER, ER, ER, S(5), ER, ER, ER, G(13), G(4), ER, ER},
    /* 10 */ {R(7), ER, ER, ER, ER, R(7), ER, ER, ER, ER, ER, ER, ER},
    /* 11 */ {R(8), ER, ER, ER, ER, R(8), ER, ER, ER, ER, ER, ER, ER},
    /* 12 */ {S(6), ER, ER, ER, ER, S(5), ER, ER, ER, ER, G(14), ER, ER},
    /* 13 */ {ER, R(2), R(2), S(7), S(8), ER, R(2), R(2), ER, ER, ER, ER, G(12)},
    /* 14 */ {ER, R(4), R(4), R(4), R(4), ER, R(4), R(4), ER, ER, ER, ER, ER},
    /* 15 */ {ER, R(5), R(5), R(5), R(5), ER, R(5), R(5), ER, ER, ER, ER, ER},
};
#undef S
#undef R
#undef G
#undef AC
#undef ER

int CFormulaParser::SymbolColumn(char symbol)
{
    // strchr also finds the terminating null, which would give a column past the last symbol.
    if (symbol == '\0')
        return -1;
    const char* p = std::strchr(kSymbolString, symbol);
    return p ? static_cast<int>(p - kSymbolString) : -1;
}

bool CFormulaParser::Parse(std::string_view text)
{
    m_text.assign(text);
    FreeTree();
    if (!CheckInput())
        return false;
    Reset();
    if (!RunDriver()) {
        // A refused text leaves neither tree nor steps, though m_text keeps it.
        FreeTree();
        return false;
    }
    BuildSteps();
    return true;
}

// Each binary reduction consumes one operator, so for an accepted formula this is also the number
// of steps.
int CFormulaParser::CountOperators() const
{
    int count = 0;
    for (char c : m_text)
        if (IsOperator(c))
            ++count;
    return count;
}

// Null after a refused text, but also after an accepted formula without operators: #i# has only a
// result operand. The pointer lasts until the next Parse().
const FormulaStep* CFormulaParser::GetSteps() const
{
    return m_steps.empty() ? nullptr : m_steps.data();
}

bool CFormulaParser::CheckInput() const
{
    if (m_text.size() < 2 || m_text.front() != '#' || m_text.back() != '#')
        return false;
    for (size_t i = 1; i + 1 < m_text.size(); ++i) {
        char c = m_text[i];
        int column = SymbolColumn(c);
        // The nonterminal letters have columns too, so they must be refused here; an inner '#'
        // would end the parse early.
        if (column < 0 || column >= kTerminals || c == '#')
            return false;
    }
    return true;
}

void CFormulaParser::FreeTree()
{
    m_nodes.clear();
    m_top = m_lastNode = m_bottom = nullptr;
    m_steps.clear();
    m_resultOperand = 0;
}

CFormulaParser::ParseNode* CFormulaParser::NewNode(char symbol, int32_t state, int32_t kind)
{
    // Nodes point at each other, so m_nodes must not move its elements when it grows.
    ParseNode& node = m_nodes.emplace_back();
    node.symbol = symbol;
    node.state = state;
    node.kind = kind;
    m_lastNode = &node;
    return &node;
}

void CFormulaParser::Push(ParseNode* node)
{
    node->down = m_top;
    node->up = nullptr;
    if (m_top)
        m_top->up = node;
    m_top = node;
}

CFormulaParser::ParseNode* CFormulaParser::Pop()
{
    ParseNode* node = m_top;
    // The bottom marker is never popped, so m_top stays valid and always has a state to look up.
    if (!node || node == m_bottom)
        return nullptr;
    m_top = node->down;
    m_top->up = nullptr;
    node->down = nullptr;
    return node;
}

void CFormulaParser::Reset()
{
    m_bottom = NewNode('#', 0, 0);
    Push(m_bottom);
    m_state = 0;
    // The opening '#' is already on the stack as the bottom marker, so reading starts behind it.
    m_position = 1;
    m_openBrackets = 0;
    m_steps.assign(static_cast<size_t>(CountOperators()), FormulaStep{});
}

bool CFormulaParser::RunDriver()
{
    for (;;) {
        if (m_position >= m_text.size())
            return false;
        m_symbol = m_text[m_position];
        // A reduction switches to the goto lookup of the node it made before
        // the next input symbol is read.
        bool reduced;
        do {
            reduced = false;
            int column = SymbolColumn(m_symbol);
            if (column < 0)
                return false;
            // Precedence lies in the table. After i+i the top is state 13, where '*' shifts but
            // '+' reduces by production 2: i+i*i multiplies first, and i-i-i groups from the left.
            const ActionCell& cell = kActionTable[m_top->state][column];
            switch (cell.kind) {
            case 'S':
                if (cell.value == 1) {
                    // Acceptance: the final '#' is not shifted.
                    if (m_openBrackets != 0)
                        return false;
                    return true;
                }
                // State 3 shifts ')' whether or not a bracket is open, so the count decides.
                if (m_symbol == ')') {
                    if (m_openBrackets == 0)
                        return false;
                    --m_openBrackets;
                } else if (m_symbol == '(') {
                    ++m_openBrackets;
                }
                m_state = cell.value;
                Push(NewNode(m_symbol, m_state, 0));
                ++m_position;
                break;
            case 'R': {
                if (cell.value < 0 || cell.value >= kProductions)
                    return false;
                const ProductionRule& rule = kProductionTable[cell.value];
                ParseNode* first = nullptr;
                for (int k = 0; k < rule.length; ++k) {
                    ParseNode* node = Pop();
                    if (!node)
                        return false;
                    // Popped top-down; linking each in front keeps input order.
                    node->nextSibling = first;
                    first = node;
                }
                // Storing the production number plus one keeps kind 0 for terminals. The state
                // stays 0 until the goto lookup, which starts from the state the pops have
                // uncovered.
                ParseNode* parent = NewNode(rule.left, 0, cell.value + 1);
                parent->firstChild = first;
                m_symbol = rule.left;
                reduced = true;
                break;
            }
            case 'G':
                // Only a nonterminal that a reduction has just made can land
                // here; the terminal columns hold no gotos.
                if (!m_lastNode || m_lastNode == m_top || m_lastNode->kind == 0)
                    return false;
                m_state = cell.value;
                m_lastNode->state = m_state;
                Push(m_lastNode);
                break;
            case 'A':
                return m_openBrackets == 0;
            default:
                return false;
            }
        } while (reduced);
    }
}

void CFormulaParser::BuildSteps()
{
    m_leafCounter = 0;
    // Operands take the numbers of their positions in m_text, and results continue after the last
    // one. For #i+i*i# the base is 5: the first step is 6 = 3 * 5, the second 7 = 1 + 6.
    m_resultBase = static_cast<int32_t>(m_text.size()) - 2;
    m_resultCounter = m_resultBase;
    ParseNode* root = m_top;
    if (!root || root == m_bottom)
        return;

    // Post-order without recursion: a long chain of operators nests as deep
    // as it is long.
    struct Frame {
        ParseNode* node;
        ParseNode* nextChild;
    };
    std::vector<Frame> stack;
    stack.push_back({root, root->firstChild});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.nextChild) {
            ParseNode* child = frame.nextChild;
            // Advance before push_back, which may move the frames and leave this reference
            // dangling.
            frame.nextChild = child->nextSibling;
            stack.push_back({child, child->firstChild});
            continue;
        }
        ParseNode* node = frame.node;
        stack.pop_back();
        ParseNode* c1 = node->firstChild;
        ParseNode* c2 = c1 ? c1->nextSibling : nullptr;
        ParseNode* c3 = c2 ? c2->nextSibling : nullptr;
        switch (node->kind) {
        case 0:
            // Operators and brackets are counted as well; that keeps a leaf's number equal to its
            // index in m_text.
            node->valueNumber = ++m_leafCounter;
            break;
        case 3:  // E -> E A T
        case 5:  // T -> T M F
        {
            node->valueNumber = ++m_resultCounter;
            // Children are finished before their parent, so slots fill in an order where a step
            // uses only operands or earlier results.
            int index = node->valueNumber - m_resultBase - 1;
            if (c1 && c2 && c3 && c2->firstChild && index >= 0 &&
                index < static_cast<int>(m_steps.size())) {
                FormulaStep& step = m_steps[static_cast<size_t>(index)];
                step.op = c2->firstChild->symbol;
                step.result = node->valueNumber;
                step.left = c1->valueNumber;
                step.right = c3->valueNumber;
            }
            break;
        }
        case 6:  // F -> ( E )
            // The brackets make no step; the inner value passes through. In #(i+i)*i# the sum is 8
            // = 2 + 4, and the product is 9 = 8 * 7.
            node->valueNumber = c2 ? c2->valueNumber : 0;
            break;
        default:  // single-child productions pass their operand up
            node->valueNumber = c1 ? c1->valueNumber : 0;
            break;
        }
    }
    // Without operators this is the number of the single operand, such as 1 for #i# or 2 for
    // #(i)#; otherwise it is the result of the last step.
    m_resultOperand = root->valueNumber;
}
