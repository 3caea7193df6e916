#include "nfe_services/danfe/danfe_rl_simplificado.h"

#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "platform/report/relatorio.h"

#include <QFile>

namespace vorq {

using namespace zel::report;

namespace {

QString mascara(double v, const QString& m)
{
    return VorqUtil::FormatarNumero(v, m, QLatin1Char(','), QLatin1Char('.'));
}

QString endereco(const TEndereco& e)
{
    return e.xLgr + (e.nro != QLatin1String("0") ? QStringLiteral(", ") + e.nro : QString()) +
           (!e.xCpl.isEmpty() ? QStringLiteral(", ") + e.xCpl : QString()) +
           (!e.xBairro.isEmpty() ? QStringLiteral(", ") + e.xBairro : QString()) + QStringLiteral(", ") + e.xMun +
           QStringLiteral("/ ") + e.UF;
}

} // namespace

void TfrlDANFeRLSimplificado::Preparar()
{
    ConferirRegistroEPEC();
    FTextos = TDANFeSimplificadoTextos();
    TDANFeSimplificadoTextos& t = FTextos;
    const TNFe& n = *FNFe;
    TVorqNFeDANFEClass padrao;
    const TVorqNFeDANFEClass& c = FDANFe ? static_cast<const TVorqNFeDANFEClass&>(*FDANFe) : padrao;

    t.Titulo = QStringLiteral("NF-e: ") + mascara(n.Ide.nNF, QStringLiteral("000,000,000"));
    const QString chave = n.infNFe.ID.mid(3, 44);
    t.CodigoBarras = chave;
    t.Chave = FormatarChaveAcesso(chave);
    if (n.Ide.tpEmis == teNormal || n.Ide.tpEmis == teSCAN) {
        const int s = n.procNFe.cStat;
        if (s == 100)
            t.ProtocoloCaption = QStringLiteral("Protocolo de Autorização");
        else if (s == 101 || s == 151 || s == 155)
            t.ProtocoloCaption = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (s == 110)
            t.ProtocoloCaption = QStringLiteral("Protocolo de Denegação de Uso");
    }
    t.Protocolo = !FProtocoloNFe.isEmpty()
                      ? FProtocoloNFe
                      : n.procNFe.nProt + QLatin1Char(' ') +
                            (n.procNFe.dhRecbto.isValid() ? HoraDaEmpresa(n.procNFe.dhRecbto).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                                          : QString());

    if (!FExpandirLogoMarca)
        t.Emitente << c.ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant) << endereco(n.Emit.EnderEmit)
                   << QStringLiteral("CNPJ: ") + FormatarCNPJouCPF(n.Emit.CNPJCPF) + QStringLiteral(" IE: ") + n.Emit.IE;

    if (n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA)
        t.TipoEmissao = QStringLiteral("CONTINGENCIA FS-DA");
    t.TipoNF = TipoNFeParaStr(n.Ide.tpNF);
    t.NumeroSerie = QStringLiteral("Número: ") + mascara(n.Ide.nNF, QStringLiteral("000,000,000")) +
                    QStringLiteral(" - Série: ") + mascara(n.Ide.serie, QStringLiteral("000"));
    t.Emissao = QStringLiteral("Emissão: ") +
                (n.Ide.dEmi.isValid() ? n.Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());

    t.Destinatario << n.Dest.xNome << endereco(n.Dest.EnderDest)
                   << QStringLiteral("CPF/CNPJ: ") + FormatarCNPJouCPF(n.Dest.CNPJCPF) + QStringLiteral(" IE: ") + n.Dest.IE;
    // Each later rule that applies overwrites the earlier one.
    auto mensagem = [&t](const QString& m) {
        t.Mensagem = m;
        t.MensagemVisivel = true;
    };
    if (n.Ide.tpAmb == taHomologacao)
        mensagem(QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL"));
    const int s = n.procNFe.cStat;
    if (s > 0) {
        if (s == 101 || s == 151 || s == 155 || FNFeCancelada)
            mensagem(QStringLiteral("NF-e CANCELADA"));
        if (s == 110)
            mensagem(QStringLiteral("NF-e DENEGADA"));
        if (s == 100 || s == 101 || s == 110 || s == 151 || s == 155)
            mensagem(n.procNFe.xMotivo);
    }
    if (n.Ide.tpEmis == teContingencia || n.Ide.tpEmis == teFSDA)
        mensagem(QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos"));

    for (int i = 0; i < n.Det.Count(); ++i) {
        const TDetCollectionItem& d = n.Det[i];
        const TProd& p = d.Prod;
        TDANFeSimplificadoItem it;
        it.Numero = mascara(i + 1, QStringLiteral("000"));
        it.Codigo = c.ManterCodigo(p.cEAN, p.cProd);
        it.Descricao = p.xProd;
        if (!d.infAdProd.isEmpty())
            it.Descricao += QStringLiteral("\n\nInfAd: ") + d.infAdProd;
        it.Quantidade = c.FormatQuantidade(p.qCom, true);
        it.ValorUnitario = c.FormatValorUnitario(p.vUnCom);
        it.Unidade = p.uCom;
        it.ValorItem = VorqUtil::FormatarFloatBR(p.vProd);
        t.Itens.push_back(it);
    }
    const TICMSTot& tot = n.Total.ICMSTot;
    t.QtdeItens = QString::number(n.Det.Count());
    t.ValorTotal = mascara(tot.vNF, QStringLiteral("###,###,###,##0.00"));
    const double perc = tot.vNF > 0 ? tot.vTotTrib / tot.vNF * 100 : 0;
    t.Tributos = QStringLiteral("Valor aprox. dos tributos: ") + VorqUtil::FormatarFloatBR(tot.vTotTrib) +
                 QStringLiteral("(") + VorqUtil::FormatarFloatBR(perc) + QStringLiteral("%)(Fonte: IBPT)");
}

std::unique_ptr<Relatorio> TfrlDANFeRLSimplificado::MontarRelatorio()
{
    Preparar();
    const TDANFeSimplificadoTextos& t = FTextos;
    auto rel = std::make_unique<Relatorio>();
    rel->pagina.largura = 90;
    rel->pagina.altura = 180;
    rel->pagina.margemSuperior = FMargemSuperior * 10;
    rel->pagina.margemInferior = FMargemInferior * 10;
    rel->pagina.margemEsquerda = FMargemEsquerda * 10;
    rel->pagina.margemDireita = FMargemDireita * 10;
    rel->info.titulo = t.Titulo;
    const double W = 90 - rel->pagina.margemEsquerda - rel->pagina.margemDireita;
    const QString face = QStringLiteral("Arial");
    const Fonte p6{face, 6}, p7{face, 7}, p7b{face, 7, true}, p8b{face, 8, true};

    {
        Banda& b = rel->titulo(27);
        b.rotulo(0, 0, W, 3.6, QStringLiteral("DANFE Simplificado da NF-e"), p8b, Alinhamento::Centro);
        b.codigoBarras(2, 4, W - 4, 9, t.CodigoBarras, TipoCodigoBarras::ChaveAcesso).nome = QStringLiteral("rlbCodigoBarras");
        b.rotulo(0, 13.5, W, 3, QStringLiteral("CHAVE DE ACESSO"), p6, Alinhamento::Centro);
        b.rotulo(0, 16.3, W, 3.2, t.Chave, p7b, Alinhamento::Centro).ajustaFonte = true;
        b.rotulo(0, 20, W, 3, t.ProtocoloCaption, p6, Alinhamento::Centro);
        b.rotulo(0, 23, W, 3.2, t.Protocolo, p7b, Alinhamento::Centro);
        b.linha(0, 26.6, W, 26.6);
    }
    {
        Banda& b = rel->titulo(FExpandirLogoMarca ? px(108) + 4 : 14);
        QImage logo;
        if (!FLogo.isEmpty() && QFile::exists(FLogo))
            logo.load(FLogo);
        if (FExpandirLogoMarca) {
            if (!logo.isNull())
                b.imagem(px(2), 1, W - 1, px(108), logo, EscalaImagem::Esticar);
        } else {
            double x = 0;
            if (!logo.isNull()) {
                b.imagem(0, 1, 16, 12, logo);
                x = 17;
            }
            b.memo(x, 1, W - x, 12.5, t.Emitente.join(QLatin1Char('\n')), p7).nome = QStringLiteral("rlmEmitente");
        }
        b.linha(0, b.altura - 0.4, W, b.altura - 0.4);
    }
    {
        Banda& b = rel->cabecalhoColunas(12);
        b.rotulo(0, 0.5, W, 3.2, t.TipoEmissao, p7b, Alinhamento::Centro);
        b.rotulo(0, 4.3, 36, 3.2, QStringLiteral("0 - ENTRADA / 1 - SAÍDA"), p7);
        b.retangulo(37, 4, 5, 4);
        b.rotulo(37, 4.3, 5, 3.4, t.TipoNF, p7b, Alinhamento::Centro);
        b.rotulo(44, 4.3, W - 44, 3.2, t.NumeroSerie, p7).ajustaFonte = true;
        b.rotulo(0, 8.2, W, 3.2, t.Emissao, p7);
        b.linha(0, 11.7, W, 11.7);
    }
    {
        Banda& b = rel->cabecalhoColunas(t.MensagemVisivel ? 19.5 : 16);
        b.rotulo(0, 0.5, W, 3.2, QStringLiteral("DESTINATÁRIO"), p7b, Alinhamento::Centro);
        double y = 4;
        if (t.MensagemVisivel) {
            b.rotulo(0, y, W, 3.2, t.Mensagem, p7b, Alinhamento::Centro).ajustaFonte = true;
            y += 3.5;
        }
        b.memo(0, y, W, 11.5, t.Destinatario.join(QLatin1Char('\n')), p7).nome = QStringLiteral("rlmDestinatario");
        b.linha(0, b.altura - 0.3, W, b.altura - 0.3);
    }
    {
        Banda& b = rel->cabecalhoColunas(7);
        b.rotulo(0, 0.3, 8, 3, QStringLiteral("ITEM"), p6);
        b.rotulo(9, 0.3, 18, 3, QStringLiteral("CÓDIGO"), p6);
        b.rotulo(28, 0.3, W - 28, 3, QStringLiteral("DESCRIÇÃO DO PRODUTO"), p6);
        b.rotulo(0, 3.3, 16, 3, QStringLiteral("QTDE"), p6, Alinhamento::Direita);
        b.rotulo(18, 3.3, 12, 3, QStringLiteral("UNID."), p6);
        b.rotulo(30, 3.3, 22, 3, QStringLiteral("V. UNIT. (R$)"), p6, Alinhamento::Direita);
        b.rotulo(52, 3.3, W - 52, 3, QStringLiteral("V. ITEM (R$)"), p6, Alinhamento::Direita);
        b.linha(0, 6.7, W, 6.7);
    }
    rel->registros(int(t.Itens.size()));
    {
        Banda& b = rel->detalhe(7);
        b.rotulo(0, 0.3, 8, 3, QString(), p7).nome = QStringLiteral("num");
        b.rotulo(9, 0.3, 18, 3, QString(), p7).nome = QStringLiteral("cod");
        b.memo(28, 0.3, W - 28, 3, QString(), p7, true).nome = QStringLiteral("desc");
        Banda& l2 = b.filha(3.6);
        l2.rotulo(0, 0.2, 16, 3, QString(), p7, Alinhamento::Direita).nome = QStringLiteral("qtd");
        l2.rotulo(18, 0.2, 12, 3, QString(), p7).nome = QStringLiteral("un");
        l2.rotulo(30, 0.2, 22, 3, QString(), p7, Alinhamento::Direita).nome = QStringLiteral("vun");
        l2.rotulo(52, 0.2, W - 52, 3, QString(), p7, Alinhamento::Direita).nome = QStringLiteral("vitem");
        b.altura = 3.6;
        Relatorio* r = rel.get();
        b.aoImprimir = [this, r](Banda& band, bool&) {
            const TDANFeSimplificadoItem& it = FTextos.Itens[size_t(r->registroAtual())];
            band.elemento(QStringLiteral("num"))->texto = it.Numero;
            band.elemento(QStringLiteral("cod"))->texto = it.Codigo;
            band.elemento(QStringLiteral("desc"))->texto = it.Descricao;
        };
        l2.aoImprimir = [this, r](Banda& band, bool&) {
            const TDANFeSimplificadoItem& it = FTextos.Itens[size_t(r->registroAtual())];
            band.elemento(QStringLiteral("qtd"))->texto = it.Quantidade;
            band.elemento(QStringLiteral("un"))->texto = it.Unidade;
            band.elemento(QStringLiteral("vun"))->texto = it.ValorUnitario;
            band.elemento(QStringLiteral("vitem"))->texto = it.ValorItem;
        };
    }
    {
        Banda& b = rel->resumo(13);
        b.linha(0, 0.3, W, 0.3);
        b.memo(0, 1, W / 2, 7, QStringLiteral("Qtde Total de Itens\nValor Total"), p7b).nome = QStringLiteral("rlmTotaisCaption");
        Elemento& v = b.memo(W / 2, 1, W / 2, 7, t.QtdeItens + QLatin1Char('\n') + t.ValorTotal, p7b);
        v.alinhamento = Alinhamento::Direita;
        b.rotulo(0, 8.5, W, 3, t.Tributos, p6, Alinhamento::Centro).ajustaFonte = true;
    }
    rel->rodapePagina(1).linha(0, 0.5, W, 0.5);
    return rel;
}

} // namespace vorq
