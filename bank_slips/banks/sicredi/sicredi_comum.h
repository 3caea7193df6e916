#pragma once
// Small helpers shared by the Sicredi class files: the beneficiary of a title and its document
// from a return, the year of the nosso número and amounts in cents.
#include <QString>

#include "platform/text/moeda.h"

namespace vorq {
class TVorqBoleto;
class TVorqCedente;
class TVorqTitulo;
} // namespace vorq

namespace vorq::sicredi {

// The beneficiary of the component the title belongs to (the facade's when it has none).
const TVorqCedente& CedenteDo(const TVorqTitulo& titulo, const TVorqBoleto& boleto);
// Two-digit year of the document date ("99" for no date, the year of day zero).
QString AnoNossoNumero(const TVorqTitulo& titulo);
// An amount in cents, halves to even; raises EVorqBoleto for an amount out of range.
qint64 CentavosDe(double valor);
// The same amount as the record engine's money value (cents exact).
zel::texto::Moeda Reais(double valor);
// Digits only; text without accents, other unprintable characters as blanks.
QString Digitos(const QString& texto);
QString Simples(const QString& texto);
// Protest days go in two digits: a longer term is refused rather than cut into another one.
void ChecarDiasProtesto(const TVorqTitulo& titulo, qint64 dias, const QString& banco);
// The beneficiary's document from a return file's field (left as it is when the field holds ten
// zeros or more on its left: none written). The file's kind is not read, so the beneficiary's
// decides whether zeros on the left fill a CPF. Raises when the setter refuses it.
void TomarDocumentoDoArquivo(TVorqCedente& cedente, const QString& documento);
// A reason code the bank's table refuses, reported with its line, order and positions.
[[noreturn]] void ErroMotivo(int linha, int ordem, int posicao, const QString& mensagem);

} // namespace vorq::sicredi
