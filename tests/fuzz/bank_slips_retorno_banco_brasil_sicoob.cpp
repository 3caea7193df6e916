// Fuzz target: the CNAB 240 return reader of Banco do Brasil slips collected through SICOOB, on
// random bytes and on a valid return of bank 756 with the input spliced into one of its lines.
// Bad input must end in EVorqBoleto with a message, never in a crash, a hang or any other
// exception.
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

QByteArray SegmentoT(const char* seq, const char* ocorrencia, const char* motivos)
{
    return Linha(240, {{1, "75600013"}, {9, seq}, {14, "T "}, {16, ocorrencia}, {38, "12345678900000123"}, {58, "01NF1234"},
                       {75, "10042025000000000015075"}, {106, "CTRL-1"}, {200, "000000000000210"}, {215, motivos}});
}

QByteArray SegmentoU(const char* seq)
{
    return Linha(240, {{1, "75600013"}, {9, seq}, {14, "U "},
                       {18, "000000000000035000000000000000000000000000000000000000000000000000000000000015110"},
                       {93, "000000000000000000000000000000000000000000000"}, {138, "2403202525032025"}});
}

const QByteArray& Modelo()
{
    static const QByteArray m =
        Linha(240, {{1, "75600000"}, {71, "ZELMORA"}, {143, "2"}, {158, "000321"}, {189, "25032025"}}) +
        Linha(240, {{1, "75600011R01"}, {134, "0211222333000181"}}) + SegmentoT("00001", "06", "") + SegmentoU("00002") +
        SegmentoT("00003", "03", "0814  99") + SegmentoU("00004") + Linha(240, {{1, "75600015"}}) +
        Linha(240, {{1, "75699999"}});
    return m;
}

void Ler(const QByteArray& dados, bool leCedente)
{
    vorq::TVorqBoleto boleto;
    boleto.Banco().setTipoCobranca(vorq::cobBancoDoBrasilSICOOB);
    boleto.Cedente().Convenio = QStringLiteral("1234567890");
    boleto.Cedente().setCNPJCPF(QStringLiteral("11222333000181"));
    boleto.LeCedenteRetorno = leCedente;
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
    Ler(entrada, false);
    if (size < 2)
        return 0;
    // The first byte picks the line and the beneficiary mode, the second the offset.
    const QByteArray& modelo = Modelo();
    const int largura = 242;
    const int linhas = int(modelo.size() / largura);
    const int pos = ((data[0] >> 1) % linhas) * largura + (data[1] % largura);
    QByteArray emendado = modelo;
    emendado.replace(pos, std::min<qsizetype>(entrada.size() - 2, modelo.size() - pos), entrada.mid(2));
    Ler(emendado, (data[0] & 1) != 0);
    return 0;
}
