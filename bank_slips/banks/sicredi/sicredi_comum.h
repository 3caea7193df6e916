#pragma once
// Small helpers shared by the Sicredi class files: padding as the bank's layouts write it, the
// beneficiary of a title, the year of the nosso número and amounts in cents.
#include <QString>

namespace vorq {
class TVorqBoleto;
class TVorqCedente;
class TVorqTitulo;
} // namespace vorq

namespace vorq::sicredi {

// Left-padded with "0" to n characters; a longer text keeps its first n.
QString Esquerda0(const QString& texto, int n);
// The beneficiary of the component the title belongs to (the facade's when it has none).
const TVorqCedente& CedenteDo(const TVorqTitulo& titulo, const TVorqBoleto& boleto);
// Two-digit year of the document date ("99" for no date, the year of day zero).
QString AnoNossoNumero(const TVorqTitulo& titulo);
// An amount in cents, halves to even; raises EVorqBoleto for an amount out of range.
qint64 CentavosDe(double valor);

// Puts a size back however a read ends (a reader that widens the nosso número for its file).
class TamanhoNossoNumeroRestaurado {
public:
    explicit TamanhoNossoNumeroRestaurado(int& tamanho) : tamanho_(tamanho), original_(tamanho) {}
    ~TamanhoNossoNumeroRestaurado() { tamanho_ = original_; }
    TamanhoNossoNumeroRestaurado(const TamanhoNossoNumeroRestaurado&) = delete;
    TamanhoNossoNumeroRestaurado& operator=(const TamanhoNossoNumeroRestaurado&) = delete;

private:
    int& tamanho_;
    int original_;
};

} // namespace vorq::sicredi
