#pragma once
// A note item's ICMS as the company's books (the EFD ICMS/IPI) take it: its situation (CST_ICMS)
// and its base, rate and tax (the company's credit, on an entry). An exit keeps what the company
// wrote. An entry is booked from the company's view, with the codes of the CST's Tabela B on
// every entry (never a CSOSN, which only issues the note), and with the credit the company
// takes, no other:
//
//  - A note of a Simples Nacional issuer (the item's regime, CRT 1) into a company that takes
//    ICMS credits: goods whose ICMS was withheld by substitution, in the note (an ICMS ST amount,
//    CSOSN 201, 202, 203) or before it (CSOSN 500), take 60, without credit; CSOSN 101 and 900
//    take 90 with the credit the note grants under the Simples Nacional (pCredSN on the item's
//    value, vCredICMSSN), none of the note's own ICMS (a CSOSN 900's vICMS); 102 takes 90 without
//    credit; 103 (exempt in the Simples Nacional for the issuer's revenue) 40; 300 (immune) and 400
//    (not taxed) 41.
//  - A company under the Simples Nacional (CRT 1) takes no ICMS credit: no base, rate nor tax on
//    any entry, whose situation is the one above for a Simples Nacional issuer's note and, for a
//    normal issuer's, 60 for goods whose ICMS was withheld by substitution (CST 10, 30, 60, 70, or
//    an ICMS ST amount), 90 for the taxed ones (00, 20, 90), the code written otherwise (40, 41, 50,
//    51, the monophase fuels').
//  - A normal issuer's note into a company that takes ICMS credits keeps its situation, base,
//    rate and ICMS (with the poverty fund's addition) as written.
//
// The origin (Tabela A) is the note's, before the code; the program's own codes 11, 42 and 91 are
// the published 10, 41 and 90. One rule, given as SQL, for every record that books an item: the
// items (C170), their summaries (C190, grouped by situation, CFOP and rate), the document (C100,
// their sum) and the month's credits (E110).
#include "platform/db/connection.h"

#include <QString>

namespace zel::fiscal {

// The company books its entries under the Simples Nacional: its regime (EMP_CRT) is 1. A company
// without a regime written books its entries as their notes write them.
bool EmpresaNoSimplesNacional(zel::db::Connection& c = zel::db::Connection::shared());

// One item's ICMS as the EFD books it, as SQL over NOTA_FISCAL_ITEM (alias `item`) joined to its
// NOTA_FISCAL (alias `nota`), for a company under the Simples Nacional or not: the situation (text,
// origin and code), and the base, rate and tax, each at cents (the rate as written), zero where
// none is booked.
struct SqlIcmsEscriturado {
    QString situacao, base, aliquota, icms;
};
SqlIcmsEscriturado SqlIcmsDoItem(bool EmpresaNoSimples, const QString& item = QStringLiteral("I"),
                                 const QString& nota = QStringLiteral("N"));

} // namespace zel::fiscal
