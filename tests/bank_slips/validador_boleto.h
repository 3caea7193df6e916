#pragma once
// An independent check of a bank slip's digitable line, written in the tests from the public
// FEBRABAN rules (not from the program's code): three fields with a modulo-10 digit each
// (weights 2, 1, ... from the right, products above 9 summing their digits), and the bar code
// rebuilt from the line whose general digit (position 5) is modulo 11 with weights 2 to 9 from
// the right, 0, 10 and 11 becoming 1.
#include <string>

namespace teste_cnab {

inline int Mod10Febraban(const std::string& s)
{
    int soma = 0, peso = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        int p = (*it - '0') * peso;
        soma += p / 10 + p % 10;
        peso = 3 - peso;
    }
    return (10 - soma % 10) % 10;
}

inline int Mod11Febraban(const std::string& s)
{
    int soma = 0, peso = 2;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    return (d == 0 || d == 10 || d == 11) ? 1 : d;
}

// The bar code (44 digits) the line stands for, or "" when the line is not valid.
inline std::string ValidarLinhaDigitavel(const std::string& linha)
{
    std::string d;
    for (char c : linha) {
        if (c >= '0' && c <= '9')
            d += c;
        else if (c != '.' && c != ' ')
            return {};
    }
    if (d.size() != 47)
        return {};
    const std::string f1 = d.substr(0, 9), f2 = d.substr(10, 10), f3 = d.substr(21, 10);
    if (Mod10Febraban(f1) != d[9] - '0' || Mod10Febraban(f2) != d[20] - '0' || Mod10Febraban(f3) != d[31] - '0')
        return {};
    const std::string codigo = d.substr(0, 4) + d.substr(32, 1) + d.substr(33, 14) + d.substr(4, 5) + f2 + f3;
    const std::string semDv = codigo.substr(0, 4) + codigo.substr(5);
    if (Mod11Febraban(semDv) != codigo[4] - '0')
        return {};
    return codigo;
}

} // namespace teste_cnab
