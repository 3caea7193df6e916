// Occurrence codes and reason texts of Safra's Bradesco-style returns.
#include "bank_slips/banks/safra_bradesco/safra_bradesco_tabelas.h"

#include <QSet>
#include <QStringList>

#include "bank_slips/banks/safra/safra_tabelas.h"

namespace vorq::safra_bradesco {

namespace {

struct Ocorrencia {
    int codigo;
    TVorqTipoOcorrencia tipo;
    const char* texto;
};

const Ocorrencia Ocorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidacao Normal"},
    {7, toRetornoLiquidadoParcialmente, "07-Liquidacao Parcial"},
    {9, toRetornoBaixaAutomatica, "09-Baixado Automaticamente"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instrucoes"},
    {11, toRetornoTituloEmSer, "11-Titulos em Ser (Para Arquivo Mensal)"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidacao em Cartorio"},
    {16, toRetornoBaixadoFrancoPagamento, "16-Baixado por Entrega Franco de Pagamento"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmacao de Instrucao de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmacao de Instrucao de Sustacao de Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Titulo Enviado a Cartorio"},
    {40, toRetornoBaixaPorProtesto, "40-Baixa de Titulo Protestado"},
    {41, toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-Liquidacao de Titulo Baixado"},
    {42, toRetornoRetiradoDeCartorio, "42-Titulo Retirado do Cartorio"},
    {43, toRetornoDespesasProtesto, "43-Despesa de Cartorio"},
};

// The reasons this format writes in its own words.
const std::pair<int, const char*> MotivosProprios[] = {
    {1, "001-Moeda Invalida"},
    {8, "008-Valor Juros ao Dia Maior que 5% do Valor do Titulo"},
    {28, "028-Nosso Numero Nao Numerico ou Zerado"},
    {29, "029-Nosso Numero Com Digito de Controle Errado"},
    {99, "099-Inclusao de Terceira Moeda Invalida"},
    {115, "115-Especie Doc Invalido Para Modal/Ramo de Atividade (Reservador Cto)"},
};

// The other reasons are the bank's own rejection texts written the way this format writes them:
// "NNN-" and the words without accents, each capitalised except the short joining ones.
QString NoFormatoBradesco(int codigo, const QString& textoSafra)
{
    static const QSet<QString> minusculas = {
        QStringLiteral("a"),  QStringLiteral("ao"), QStringLiteral("aos"), QStringLiteral("as"), QStringLiteral("o"),
        QStringLiteral("os"), QStringLiteral("e"),  QStringLiteral("de"),  QStringLiteral("da"), QStringLiteral("das"),
        QStringLiteral("do"), QStringLiteral("dos"), QStringLiteral("em"), QStringLiteral("na"), QStringLiteral("nas"),
        QStringLiteral("no"), QStringLiteral("nos"), QStringLiteral("ou"), QStringLiteral("que"),
    };
    QString palavras = textoSafra.mid(3);
    while (palavras.startsWith(QLatin1Char(' ')) || palavras.startsWith(QLatin1Char('-')))
        palavras.remove(0, 1);
    QString semAcento;
    for (QChar c : palavras.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            semAcento += c;
    QStringList saida;
    const QStringList lista = semAcento.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        QString p = lista[i].toLower();
        if (i == 0 || !minusculas.contains(p)) {
            for (qsizetype k = 0; k < p.size(); ++k)
                if (p[k].isLetter()) {
                    p[k] = p[k].toUpper();
                    break;
                }
        }
        saida << p;
    }
    return QStringLiteral("%1-").arg(codigo, 3, 10, QLatin1Char('0')) + saida.join(QLatin1Char(' '));
}

} // namespace

TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo)
{
    for (const auto& o : Ocorrencias)
        if (o.codigo == codigo)
            return o.tipo;
    return toRetornoOutrasOcorrencias;
}

QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo)
{
    for (const auto& o : Ocorrencias)
        if (o.tipo == tipo)
            return QStringLiteral("%1").arg(o.codigo, 2, 10, QLatin1Char('0'));
    return QStringLiteral("02");
}

QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo)
{
    const int codigo = TipoOCorrenciaToCod(tipo).toInt();
    for (const auto& o : Ocorrencias)
        if (o.codigo == codigo)
            return QString::fromUtf8(o.texto);
    return {};
}

QString CodMotivoRejeicaoToDescricao(int codigo)
{
    for (const auto& [c, texto] : MotivosProprios)
        if (c == codigo)
            return QString::fromUtf8(texto);
    const QString safra = safra::TextoMotivoRejeicao(codigo);
    if (!safra.isEmpty())
        return NoFormatoBradesco(codigo, safra);
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')) + QStringLiteral(" - Outros Motivos");
}

} // namespace vorq::safra_bradesco
