#pragma once
// The payer's, the guarantor's and the beneficiary's inscription (CPF or CNPJ) in a remittance.
// Since July 2026 a CNPJ may have letters in its first twelve places; a field that takes the
// inscription as text carries them, one that takes it as a number cannot. Every bank layout
// writes these inscriptions through the functions below, so the rule is decided here once, for
// the file and for the slip check that runs the file's records.
#include <QString>

#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_tipos.h"

namespace vorq {
class TVorqBoleto;
class TVorqCedente;
class TVorqTitulo;
} // namespace vorq

namespace zel::cnab {

enum class Inscricao : unsigned char { Numerica, Texto };

// How the bank's published layout takes the inscription fields, for each bank and file format.
Inscricao InscricaoNaRemessa(vorq::TVorqTipoCobranca Banco, vorq::TVorqLayoutRemessa Layout);

// The inscription as the field takes it, without its marks (dots, slash, dash, blanks): a CPF
// or a CNPJ of digits as its digits; a CNPJ with letters in upper case where the field is text.
// Where the field is a number, a CNPJ with letters is refused (EVorqBoleto with "<Quem> ... tem
// letras" and the layout), never cut to its digits: the bank would register another document.
QString InscricaoNoCampo(const QString& Documento, Inscricao Tipo, const QString& Quem, const QString& Leiaute);

// An inscription without its marks, letters kept (upper case): what a return reader compares a
// file's inscription with, so a CNPJ with letters never matches the file of the CNPJ of its digits.
QString InscricaoSemMarcas(const QString& Documento);

// The document a return's inscription field stands for, without marks. The field is numeric, so
// a CPF comes in it right-aligned and left-filled with zeros ("00012345678909" in 14 places); it
// is that CPF when the file's registration type says CPF (Tipo pFisica) or, where the layout gives
// no type (pOutras), when the beneficiary's own document is a CPF and the field is exactly it with
// zeros. A field equal to the beneficiary's own document is that document, and anything else
// (a CNPJ of digits, even one starting with zeros; one with letters) is the field as it is.
// It is taken whole, check digits included: a document other than the beneficiary's whose check
// digits do not hold for its kind (a CPF of 11 digits, a CNPJ of 14 characters) is no document at
// all, and raises EInscricaoRetorno, so no reader can take it for another (a blank or zero field,
// which the layout does not fill, is empty).
QString InscricaoDoRetorno(const QString& Campo, vorq::TVorqPessoa Tipo, const QString& DoCedente);

// Whether a return's inscription field is the beneficiary's document, by the rule above (a field
// whose check digits fail is not).
bool MesmaInscricao(const QString& Campo, const QString& DoCedente, vorq::TVorqPessoa Tipo = vorq::pOutras);

// A return's inscription whose check digits do not hold; Campo() is the field without marks.
class EInscricaoRetorno : public vorq::EVorqBoleto {
public:
    explicit EInscricaoRetorno(const QString& Campo);
    QString Campo() const { return campo_; }

private:
    QString campo_;
};

// The payer's and the guarantor's inscription of a title, and the beneficiary's, as the
// component's bank and format take them.
QString InscricaoDoSacado(const vorq::TVorqTitulo& Titulo);
QString InscricaoDoAvalista(const vorq::TVorqTitulo& Titulo);
QString InscricaoDoCedente(const vorq::TVorqCedente& Cedente);

} // namespace zel::cnab
