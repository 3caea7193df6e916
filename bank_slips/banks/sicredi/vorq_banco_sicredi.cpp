#include "bank_slips/banks/sicredi/vorq_banco_sicredi.h"

#include <QDir>

#include "bank_slips/banks/sicredi/sicredi_comum.h"
#include "bank_slips/banks/sicredi/sicredi_tabelas.h"
#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/cnab/campos_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "platform/sys/system.h"
#include "platform/text/texto.h"

namespace vorq {

using namespace sicredi;
using zel::cnab::campos::NoLugar;
using zel::cnab::campos::ZerosEsquerda;

namespace {
// The title's five sequence digits of the nosso número (year and generation code before them).
QString Sequencia(const TVorqTitulo& t) { return ZerosEsquerda(t.NossoNumero(), 5, "nosso número"); }
} // namespace

TVorqBancoSicredi::TVorqBancoSicredi(TVorqBanco* AOwner)
    : TVorqBancoClass(AOwner)
{
    FDigito = 10;
    FNome = QStringLiteral("Sicredi");
    FNumero = 748;
    FTamanhoMaximoNossoNum = 8;
    FTamanhoAgencia = 4;
    FTamanhoConta = 5;
    FTamanhoCarteira = 1;
    FCodigosMoraAceitos = QStringLiteral("AB");
    FCodigoMoraValorDia = QStringLiteral("A");
    FCodigosGeracaoAceitos = QStringLiteral("23456789");
}

QString TVorqBancoSicredi::CalcularDigitoVerificador(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = CedenteDo(ATitulo, Boleto());
    FModulo.CalculoPadrao();
    FModulo.Documento = c.Agencia() + ZerosEsquerda(c.AgenciaDigito, 2, "posto") + ZerosEsquerda(c.CodigoCedente, 5, "código do cedente") +
                        AnoNossoNumero(ATitulo) + ATitulo.CodigoGeracao() + Sequencia(ATitulo);
    FModulo.Calcular();
    const int d = FModulo.DigitoFinal();
    return d >= 10 ? QStringLiteral("0") : QString::number(d);
}

QString TVorqBancoSicredi::TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia)
{
    return sicredi::TipoOcorrenciaToDescricao(TipoOcorrencia, Boleto().LayoutRemessa);
}

TVorqTipoOcorrencia TVorqBancoSicredi::CodOcorrenciaToTipo(int CodOcorrencia)
{
    return sicredi::CodOcorrenciaToTipo(Boleto().LayoutRemessa, CodOcorrencia);
}

QString TVorqBancoSicredi::TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia)
{
    return sicredi::TipoOCorrenciaToCod(TipoOcorrencia, Boleto().LayoutRemessa);
}

QString TVorqBancoSicredi::CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, const QString& CodMotivo)
{
    return sicredi::CodMotivoRejeicaoToDescricao(TipoOcorrencia, CodMotivo, Boleto().LayoutRemessa);
}

QString TVorqBancoSicredi::NossoNumeroCompleto(const TVorqTitulo& ATitulo)
{
    return Digitos(MontarCampoNossoNumero(ATitulo));
}

QString TVorqBancoSicredi::MontarCampoNossoNumero(const TVorqTitulo& ATitulo)
{
    return AnoNossoNumero(ATitulo) + QLatin1Char('/') + ATitulo.CodigoGeracao() + Sequencia(ATitulo) + QLatin1Char('-') +
           CalcularDigitoVerificador(ATitulo);
}

QString TVorqBancoSicredi::MontarCampoCodigoCedente(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = CedenteDo(ATitulo, Boleto());
    return c.Agencia() + QLatin1Char('.') + ZerosEsquerda(c.AgenciaDigito, 2, "posto") + QLatin1Char('.') +
           ZerosEsquerda(c.CodigoCedente, 5, "código do cedente");
}

QString TVorqBancoSicredi::MontarCodigoBarras(const TVorqTitulo& ATitulo)
{
    const TVorqCedente& c = CedenteDo(ATitulo, Boleto());
    const qint64 centavos = zel::cnab::campos::CentavosCodigoBarras(ATitulo);
    const QString modalidade = c.Modalidade.trimmed();
    QString livre = (modalidade.isEmpty() ? QStringLiteral("1") : NoLugar(modalidade, 1, "modalidade")) + QLatin1Char('1') +
                    NossoNumeroCompleto(ATitulo) + ZerosEsquerda(Digitos(c.Agencia()), 4, "agência") +
                    ZerosEsquerda(c.AgenciaDigito, 2, "posto") + ZerosEsquerda(Digitos(c.CodigoCedente), 5, "código do cedente") +
                    QStringLiteral("10");
    FModulo.CalculoPadrao();
    FModulo.MultiplicadorFinal = 9;
    FModulo.Documento = livre;
    FModulo.Calcular();
    livre += QString::number(FModulo.DigitoFinal() % 10);

    const QString semDigito = QString::number(FNumero) + QLatin1Char('9') + FatorVencimento(ATitulo.Vencimento()) +
                              QStringLiteral("%1").arg(centavos, 10, 10, QLatin1Char('0')) + livre;
    // A letter in the collection type or branch digit, or a nosso número of another size, would
    // make a code no bank reads: better no slip than one nobody can pay.
    bool valido = semDigito.size() == 43;
    for (QChar ch : semDigito)
        valido = valido && zel::texto::EhDigito(ch);
    if (!valido)
        throw EVorqBoleto(QStringLiteral("Não foi possível montar o código de barras do título %1: modalidade, "
                                         "nosso número, agência ou código do cedente fora do formato do %2.")
                              .arg(ATitulo.NumeroDocumento.trimmed(), FNome));
    QString geral = DigitoCodigoBarras(semDigito);
    bool ok = false;
    const int g = geral.toInt(&ok);
    if (!ok || g == 0 || g > 9)
        geral = QStringLiteral("1");
    return semDigito.left(4) + geral + semDigito.mid(4);
}

QString TVorqBancoSicredi::NomeArquivoRemessaDoDia(const QString& Pasta, const QString& CodigoCedente, const QDate& Dia)
{
    static const char* const meses = "123456789OND";
    const QString base = CodigoCedente.left(5) + QLatin1Char(meses[Dia.month() - 1]) +
                         QStringLiteral("%1").arg(Dia.day(), 2, 10, QLatin1Char('0'));
    const QDir pasta(Pasta.trimmed());
    QStringList extensoes{QStringLiteral(".crm")};
    for (int i = 2; i <= 9; ++i)
        extensoes << QStringLiteral(".rm%1").arg(i);
    extensoes << QStringLiteral(".rm0");
    for (const QString& extensao : extensoes) {
        // The beneficiary code comes from the registration: only a plain name inside the folder.
        const QString nome = zel::cnab::NomeArquivoSeguro(base + extensao);
        if (!zel::sys::nameTaken(pasta.filePath(nome)))
            return pasta.filePath(nome);
    }
    throw EVorqBoleto(QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
}

QString TVorqBancoSicredi::CalcularNomeArquivoRemessa()
{
    TVorqBoleto& b = Boleto();
    if (!b.NomeArqRemessa.trimmed().isEmpty())
        return TVorqBancoClass::CalcularNomeArquivoRemessa();
    return NomeArquivoRemessaDoDia(b.DirArqRemessa, b.Cedente().CodigoCedente, QDate::currentDate());
}

} // namespace vorq
