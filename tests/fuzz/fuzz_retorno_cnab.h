#pragma once
// What the return readers' fuzz targets share: hand-made model lines, the input spliced into one
// of their lines, and a reading through the slip component. Bad input must end in EVorqBoleto
// with a message, never in a crash, a hang or any other exception. Each target keeps only its
// bank's model files and beneficiary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include <QBuffer>
#include <QByteArray>

#include "bank_slips/vorq_boleto.h"
#include "tests/bank_slips/linha_fixa.h"

namespace fuzz_cnab {

// A line of the given width with texts at 1-based positions, closed by CR LF.
inline QByteArray Linha(int tamanho, std::initializer_list<std::pair<int, const char*>> campos)
{
    QByteArray l(tamanho, ' ');
    for (const auto& [pos, texto] : campos)
        l.replace(pos - 1, qstrlen(texto), texto);
    return l + "\r\n";
}

// A model file made whole as the bank writes it: its records numbered (CNAB 400) or counted by
// its trailers (CNAB 240), so the input spliced into it reaches the bank's reader.
inline QByteArray Inteiro(const QByteArray& modelo)
{
    QStringList linhas = QString::fromLatin1(modelo).split(QStringLiteral("\r\n"));
    linhas.removeLast();   // after the last CR LF
    return teste_cnab::Juntar(teste_cnab::Controlados(linhas));
}

inline QByteArray Entrada(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The model file (lines of `tamanho` positions and CR LF) with the input past its first two
// bytes written over it, starting in line `linha` (taken modulo the lines) at the offset the
// input's second byte picks. The input must have two bytes at least.
inline QByteArray Emendar(const QByteArray& modelo, int tamanho, int linha, const QByteArray& entrada)
{
    const int largura = tamanho + 2;
    const int linhas = int(modelo.size() / largura);
    const int pos = (linha % linhas) * largura + (uint8_t(entrada[1]) % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    return emendado;
}

// What most targets ask of every title read: its occurrence's text and its printed nosso número.
inline void ConferirTitulo(vorq::TVorqBoleto& boleto, const vorq::TVorqTitulo& t)
{
    (void)t.OcorrenciaOriginal.Descricao();
    (void)boleto.Banco().MontarCampoNossoNumero(t);
}

// Reads `dados` as a return through a component that `preparar` sets up (bank, beneficiary);
// what was read must be usable, so `conferir` is asked of every title.
template <class Preparar, class Conferir = decltype(&ConferirTitulo)>
void Ler(const QByteArray& dados, Preparar&& preparar, Conferir&& conferir = ConferirTitulo)
{
    vorq::TVorqBoleto boleto;
    preparar(boleto);
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    try {
        boleto.LerRetorno(&b);
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i)
            conferir(boleto, boleto.ListadeBoletos()[i]);
    } catch (const vorq::EVorqBoleto&) {
        // a clear refusal is the expected outcome of bad input
    }
}

// The usual target: `ler(bytes, leCedente)` on the raw input, then on the input spliced into a
// model. With one model the first byte's bit 0 says whether the beneficiary is read from the
// file and the rest picks the line; with a 400 and a 240 model bit 0 picks the layout (1: 240),
// bit 1 the beneficiary check and the rest the line. The second byte picks the offset.
template <class LerFn>
int Testar(const uint8_t* data, size_t size, LerFn&& ler, const QByteArray& modelo, int tamanho)
{
    const QByteArray entrada = Entrada(data, size);
    ler(entrada, false);
    if (size < 2)
        return 0;
    ler(Emendar(modelo, tamanho, data[0] >> 1, entrada), (data[0] & 1) != 0);
    return 0;
}

template <class LerFn>
int Testar(const uint8_t* data, size_t size, LerFn&& ler, const QByteArray& modelo400, const QByteArray& modelo240)
{
    const QByteArray entrada = Entrada(data, size);
    ler(entrada, false);
    if (size < 2)
        return 0;
    const bool c240 = data[0] & 1;
    ler(Emendar(c240 ? modelo240 : modelo400, c240 ? 240 : 400, data[0] >> 2, entrada), (data[0] & 2) != 0);
    return 0;
}

} // namespace fuzz_cnab
