#pragma once
// Conversions the older notes' NF-e builder applies to the codes and numbers it reads from the
// note tables as text: digits only, numbers, and the tax-situation texts as the layout's codes.
#include "fiscal_toolkit/layout/conversao.h"

#include <QString>
#include <stdexcept>

// A tax-situation text that has no code of the layout (the note is refused with its text).
class ErroCodigoTributario : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TNF_Funcoes {
public:
    // The decimal digits of the text, in order.
    QString nf_limpamascaracter(const QString& valor) const;
    // The digits as a 32-bit integer; 0 without digits or beyond the integer's range.
    int nf_strTOint(const QString& valor) const;
    // A number in the Brazilian format ("1.234,56", "-7,5", "R$ 7"), read by the one number
    // reader; 0 when the text is not such a number.
    double strTOfloat(const QString& valor) const;

    // Each raises ErroCodigoTributario naming the text when it is not one of the layout's codes.
    vorq::TdcCSTIcms nf_strTOcstIcms(const QString& valor) const;
    vorq::TdcCSOSNIcms nf_strTOcsosn(const QString& valor) const;
    vorq::TdcCstIpi nf_strTOcstIpi(const QString& valor) const;
    vorq::TdcCstPis nf_strTOcstPis(const QString& valor) const;
    vorq::TdcCstCofins nf_strTOcstCofins(const QString& valor) const;
};
