// Fuzz target: BRB's CNAB 400 return reader on random bytes, and on a valid BRB return with the
// input spliced into one of its lines. Bad input must end in EVorqBoleto with a message, never in
// a crash, a hang or any other exception.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "bank_slips/vorq_boleto.h"

namespace {

QByteArray Linha(int tamanho, std::initializer_list<std::pair<int, const char*>> campos)
{
    QByteArray l(tamanho, ' ');
    for (const auto& [pos, texto] : campos)
        l.replace(pos - 1, qstrlen(texto), texto);
    return l + "\r\n";
}

QByteArray Detalhe(const char* nosso, const char* ocorrencia)
{
    return Linha(400, {{1, "1"}, {71, nosso}, {93, "CTRL-1"}, {109, ocorrencia}, {111, "24032025"}, {129, "NF1234"},
                       {149, "100420250000000015075"}, {180, "0000000000190"}, {206, "0000000000035"},
                       {219, "000000000000000000000000000000000000000"}, {258, "0000000014910"},
                       {284, "0000000000000"}, {300, "00000000"}});
}

const QByteArray& Modelo()
{
    static const QByteArray m = Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "070BRB"}, {95, "25032025"}}) +
                                Detalhe("200012307098", "06") + Linha(400, {{1, "9"}}) + Detalhe("000000000124", "02") +
                                Linha(400, {{1, "9"}});
    return m;
}

void Ler(const QByteArray& dados)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBRB);
    boleto.Cedente().Modalidade = QStringLiteral("2");
    boleto.Cedente().setAgencia(QStringLiteral("123"));
    boleto.Cedente().setConta(QStringLiteral("123456"));
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    try {
        boleto.LerRetorno(&b);
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            const auto& t = boleto.ListadeBoletos()[i];
            (void)t.OcorrenciaOriginal.Descricao();
            (void)boleto.Banco().MontarCampoNossoNumero(t);
        }
    } catch (const vorq::EVorqBoleto&) {
        // a clear refusal is the expected outcome of bad input
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada(reinterpret_cast<const char*>(data), qsizetype(size));
    Ler(entrada);
    if (size < 2)
        return 0;
    // The first byte picks the line, the second the offset.
    const QByteArray& modelo = Modelo();
    const int largura = 402;
    const int linhas = int(modelo.size() / largura);
    const int pos = (data[0] % linhas) * largura + (data[1] % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    Ler(emendado);
    return 0;
}
