#include "app/util_excecao.h"

#include "platform/dialogs/dialogs.h"

namespace TUtil {

namespace {

// Upper case of the letters a-z only, so accented letters compare as written.
QString maiusculas(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

bool contem(const QString& textoMaiusculo, const QString& padrao)
{
    return textoMaiusculo.contains(maiusculas(padrao));
}

// The text between the first two single quotes (to the end when the second is missing).
QString entreAspas(const QString& texto)
{
    const int a = texto.indexOf(u'\'');
    if (a < 0)
        return {};
    const int b = texto.indexOf(u'\'', a + 1);
    return b < 0 ? texto.mid(a + 1) : texto.mid(a + 1, b - a - 1);
}

// The text after the first "column " up to the first comma of the whole text.
QString nomeColuna(const QString& texto)
{
    const int c = texto.indexOf(QLatin1String("column "));
    if (c < 0)
        return {};
    const int ini = c + 7;
    const int virgula = texto.indexOf(u',');
    if (virgula < 0)
        return texto.mid(ini);
    return virgula <= ini ? QString() : texto.mid(ini, virgula - ini);
}

struct Vinculo {
    const char* nome1;
    const char* nome2;
    const char* frase;
};

// Foreign keys whose violation gets an extra sentence naming what still refers to the row.
const Vinculo kVinculos[] = {
    {"FK_PERMISSAO_ACAO", nullptr, " Já existe permissão com esta ação. Favor excluir a permissão primeiro."},
    {"FK12_CONTA_CORRENTE_AGENCIA", nullptr, " Já existe conta corrente com esta agência. Favor excluir a conta corrente primeiro."},
    {"FK_AGENCIA_BANCO", nullptr, " Já existe agência com este banco. Favor excluir a agência primeiro."},
    {"FK_PARTICIPANTE_CATEGORIA_TRABA", nullptr, " Já existe participate com esta categoria do trabalhador. Favor excluir o participante primeiro."},
    {"FK_LANCAMENTO_CENTRO_CUSTO", nullptr, " Já existe lançamento com este centro de custo. Favor excluir o lançamento primeiro."},
    {"FK_PARAMETRO_LANCAMENTO_P_CTC", "FK_PARAMETRO_LANCAMENTO_R_CTC", " Já existe parâmetro de lançamento com este centro de custo. Favor excluir os parâmetros do lançamento primeiro."},
    {"FK_PARAMETRO_MENSALIDADE_CENTRO", nullptr, " Já existe parâmetro de mensalidade com este centro de custo. Favor excluir os parâmetros de mensalidade primeiro."},
    {"FK_CHAPA_MEMBRO_CHAPA", nullptr, " Já existe membros de chapa com esta chapa. Favor excluir os membros da chapa primeiro."},
    {"FK_ELEICAO_CHAPA", nullptr, " Já existe eleições com esta chapa. Favor excluir a eleição primeiro."},
    {"FK_VOTACAO_CHAPA_CHAPA", nullptr, " Já existe votações com esta chapa. Favor excluir a votação primeiro."},
    {"FK_BAIXA_CONTA_CAIXA", nullptr, " Já existe baixa com esta conta/caixa. Favor excluir a baixa primeiro."},
    {"FK_LANCAMENTO_CONTA_CAIXA", nullptr, " Já existe lançamento com esta conta/caixa. Favor excluir o lançamento primeiro."},
    {"FK_PARAMETRO_MENSALIDADE_CONTA_", nullptr, " Já existe parâmetro da mensalidade com esta conta/caixa. Favor excluir o parâmetro da mensalidade primeiro."},
    {"FK_REMESSA_BOLETO_CONTA_CAIXA", nullptr, " Já existe remessa de boleto com esta conta/caixa. Favor excluir a remessa de boleto primeiro."},
    {"FK_TRANSFERENCIA_CONTA_CAIXA_DE", "FK_TRANSFERENCIA_CONTA_CAIXA_OR", " Já existe transferência com esta conta/caixa. Favor excluir a transferência primeiro."},
    {"FK_CONTA_CAIXA_CONTA_CORRENTE", nullptr, " Já existe conta/caixa com esta conta corrente. Favor excluir a conta/caixa primeiro."},
    {"FK_CHAPA_ELEICAO", nullptr, " Já existe chapa com esta eleição. Favor excluir a chapa primeiro."},
    {"FK_VOTACAO_ELEICAO", nullptr, " Já existe votação com esta eleição. Favor excluir a votação primeiro."},
    {"FK_PARTICIPANTE_ESTADO_CIVIL", nullptr, " Já existe participante com este estado civil. Favor excluir o participante primeiro."},
    {"FK_CHAPA_MEMBRO_FUNCAO", nullptr, " Já existe membro de chapa com esta função. Favor excluir o membro da chapa primeiro."},
    {"FK_FUNCIONARIO_FUNCAO", nullptr, " Já existe funcionário com este função. Favor excluir o funcionário primeiro."},
    {"FK_DECLARACAO_FUNCIONARIO", nullptr, " Já existe declaração com este funcionário. Favor excluir a declaração primeiro."},
    {"FK_USUARIO_FUNCIONARIO", nullptr, " Já existe usuário com este funcionário. Favor excluir o usuário primeiro."},
    {"FK_BAIXA_LANCAMENTO", nullptr, " Já existe baixa com este lançamento. Favor excluir as baixas primeiro."},
    {"FK_REMESSA_ITEM_BOLETO_LANCAMEN", nullptr, " Já existe Item de Boleto para Remessa com este lançamento. Favor excluir as Remessas de Item de Boleto primeiro."},
    {"FK_TELEFONE_OPERADORA", nullptr, " Já existe telefone com esta operadora. Favor excluir os telefones primeiro."},
    {"FK_CHAPA_MEMBRO_PARTICIPANTE", nullptr, " Já existe membros de chapa com este participante. Favor excluir os membros da chapa primeiro."},
    {"FK_DECLARACAO_PARTICIPANTE", nullptr, " Já existe declaração com este participante. Favor excluir a declaração primeiro."},
    {"FK_DEPENDENTE_PARTICIPANTE", nullptr, " Já existe dependente para este participante. Favor excluir o dependente primeiro."},
    {"FK_ENDERECO_PARTICIPANTE", nullptr, " Já existe endereço para este participante. Favor excluir o endereço primeiro."},
    {"FK_LANCAMENTO_PARTICIPANTE", nullptr, " Já existe lançamento para este participante. Favor excluir o lançamento primeiro."},
    {"FK_TELEFONE_PARTICIPANTE", nullptr, " Já existe telefone para este participante. Favor excluir o telefone primeiro."},
    {"FK_VOTACAO_PARTICIPANTE_PARTICI", nullptr, " Já existe votação para este participante. Favor excluir a votação primeiro."},
    // The voting participants' key to the voting itself.
    {"FK_VOTACAO_PARTICIPANTE_VOTACA", nullptr, " Já existem participantes da votação nesta votação. Favor excluir os participantes da votação primeiro."},
    {"FK_PERMISSAO_PERFIL", nullptr, " Já existe permissão para este perfil. Favor excluir a permissão primeiro."},
    {"FK_USUARIO_PERFIL", nullptr, " Já existe usuário para este perfil. Favor excluir o usuário primeiro."},
    {"FK_PARTICIPANTE_PROFISSAO", nullptr, " Já existe participante para esta profissão. Favor excluir o participante primeiro."},
    {"FK_PARTICIPANTE_REGIME_TRABALHO", nullptr, " Já existe participante para este regime de trabalho. Favor excluir o regime de trabalho primeiro."},
    {"FK_REMESSA_ITEM_BOLETO_REMESSA", nullptr, " Já existem itens de remessa para esta remessa de boleto. Favor excluir os itens de remessa de boleto primeiro."},
    {"FK_LANCAMENTO_TIPO_DOCUMENTO", nullptr, " Já existem lançamentos com este tipo de documento. Favor excluir o lançamento primeiro."},
    {"FK_PARAMETRO_LANCAMENTO_R_TPD", "FK_PARAMETRO_LANCAMENTO_P_TPD", " Já existe parâmetro de lançamento com este tipo de documento. Favor excluir o parâmetro do lançamento primeiro."},
    {"FK_PARAMETRO_MENSALIDADE_TIPO_D", nullptr, " Já existem parâmetros das mensalidades com este tipo de documento. Favor excluir o parâmetro das mensalidades primeiro."},
    {"FK_BAIXA_TIPO_PAGAMENTO", nullptr, " Já existem baixas com este tipo de pagamento. Favor excluir as baixas primeiro."},
    {"FK_PARAMETRO_MENSALIDADE_TIPO_P", nullptr, " Já existem parâmetros de mensalidades com este tipo de pagamento. Favor excluir o parâmetro das mensalidaes primeiro."},
    {"FK_TELEFONE_TIPO_TELEFONE", nullptr, " Já existem telefones com este tipo de telefone. Favor excluir os telefones primeiro."},
    {"FK_DEPENDENTE_VINCULO", nullptr, " Já existem dependentes com este tipo de vínculo. Favor excluir os dependentes primeiro."},
    {"FK_VOTACAO_CHAPA_VOTACAO", nullptr, " Já existem chapas que já votaram nesta votação. Favor excluir a votação das chapas primeiro."},
    {"FK_CHEQUE_BAIXA_BAIXA", nullptr, " Já cheques vinculados a essa baixa. Favor excluir os cheques primeiro."},
    {"FK_CHEQUE_BAIXA_CHEQUE", nullptr, " Já cheques vinculados a essa baixa. Favor excluir os cheques primeiro."},
};

bool soBrancos(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

QString TraduzirExcecao(const QString& texto)
{
    const QString t = maiusculas(texto);
    QString msg;
    if (contem(t, QStringLiteral("UNQ_AGENCIA_CODIGO")))
        msg = QStringLiteral("O código da agência já existe. Favor verificar.");
    else if (contem(t, QStringLiteral("is not a valid date")))
        msg = QStringLiteral("Data inválida!");
    else if (contem(t, QStringLiteral("must have a value")))
        msg = QStringLiteral("O campo ") + entreAspas(texto) + QStringLiteral(" é de preenchimento obrigatório.");
    else if (contem(t, QStringLiteral("violation of primary")) || contem(t, QStringLiteral("Duplicate entry")))
        msg = QStringLiteral("Houve violação de Chave. Registro já incluido.");
    else if (contem(t, QStringLiteral("Input value")))
        msg = QStringLiteral("Campo preenchido com valor não válido. Proceda a correção.");
    else if (contem(t, QStringLiteral("is not a valid time")))
        msg = QStringLiteral("Hora inválida, proceda a correção.");
    else if (contem(t, QStringLiteral("Erro ApplyUpdates")))
        msg = QStringLiteral("Não foi possível salvar a modificação no banco de dados.");
    else if (contem(t, QStringLiteral("is not a valid float")))
        msg = QStringLiteral("O valor  ") + entreAspas(texto) + QStringLiteral(" não é válido.");
    else if (contem(t, QStringLiteral("field value required")))
        msg = QStringLiteral("Campo ") + nomeColuna(texto) + QStringLiteral(" deve ser preenchido.");
    else if (contem(t, QStringLiteral("FOREIGN KEY"))) {
        msg = QStringLiteral("Operação não permitida, registro vinculado em outra tabela.");
        for (const Vinculo& v : kVinculos) {
            if (contem(t, QLatin1String(v.nome1)) || (v.nome2 && contem(t, QLatin1String(v.nome2))))
                msg += u'\r' + QString::fromUtf8(v.frase);
        }
    }
    return soBrancos(msg) ? QString() : msg;
}

QString MensagemExcecao(const QString& texto)
{
    if (soBrancos(texto))
        return {};
    const QString msg = TraduzirExcecao(texto);
    if (!msg.isEmpty())
        return msg;
    // A failure no pattern knows still ended the save: the user must hear of it.
    return QStringLiteral("Não foi possível salvar a modificação no banco de dados.") + u'\n' + texto.trimmed();
}

void TratarExcecao(const QString& texto)
{
    const QString msg = MensagemExcecao(texto);
    if (msg.isEmpty())
        return;
    zel::ui::Dialogs::instance().message(QStringLiteral("Atenção"), msg, zel::ui::Icon::Warning,
                                         zel::ui::BtnOk);
}

void TratarExcecao(const std::exception& e)
{
    // The user was told already.
    if (dynamic_cast<const zel::ui::SilentAbort*>(&e))
        return;
    TratarExcecao(QString::fromUtf8(e.what()));
}

} // namespace TUtil
